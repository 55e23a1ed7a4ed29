#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "net/interfaces.h"
#include "net/net_internal.h"
#include "platform/clock.h"
#include "platform/report.h"

namespace medivox {

namespace {

constexpr std::string_view Token = "RkwpzRkq";
constexpr std::size_t ReceiveBufferSize = 32;
constexpr auto ListenerPollInterval = std::chrono::milliseconds(3);
// The join wait is measured on the game clock, so wake up now and then to read it again.
constexpr std::uint32_t JoinPollSliceMilliseconds = 10;
// A flood of datagrams must not hold up the frame that polls the join.
constexpr int MaxDatagramsPerPoll = 1024;

// Each datagram is judged on its own bytes: in a buffer kept across receives, the tail of an
// earlier, longer datagram would make a later genuine request fail, or a fragment pass.
std::optional<std::string> TakeDatagram(SocketHandle socket, sockaddr_in& from) {
  std::array<char, ReceiveBufferSize> buffer{};
  const long length = ReceiveDatagram(socket, buffer.data(), buffer.size(), from);
  if (length == NothingWaiting) return std::nullopt;
  return std::string(buffer.data(), std::min(static_cast<std::size_t>(length), buffer.size()));
}

bool IsJoinRequest(std::string_view datagram) {
  return datagram.substr(0, datagram.find('\0')) == Token;
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// As a 32-bit strtol reads it: white space, a sign, digits; no digits give 0, and a number out
// of range stops at the nearest limit. Reads only the received bytes: they end in no zero.
std::int32_t ParseSeed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), Limit);
  return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, Limit - 1));
}

void StopListener(NetSession& session) {
  session.stopListener.store(true, std::memory_order_release);
  if (session.listener.joinable()) session.listener.join();
  session.stopListener.store(false, std::memory_order_relaxed);
}

}  // namespace

void OpenSocket(NetSession& session) {
  CloseSocket(session);
  if (!StartSockets()) {
    ShowErrorBox("couldn't start winsock");
    return;
  }
  session.udpSocket = OpenUdpSocket();
  if (session.udpSocket == NoSocket) {
    StopSockets();
    ShowErrorBox("couldn't make socket");
  }
}

void HostGame(NetSession& session) {
  if (!BindUdpSocket(session.udpSocket, DiscoveryPort)) ShowErrorBox("binding error");
  // One listener per session: replacing a running one would end the process.
  if (session.listener.joinable()) return;
  session.stopListener.store(false, std::memory_order_relaxed);
  try {
    session.listener = std::thread(
        [&session, socket = session.udpSocket] { (void)ListenForJoin(session, socket); });
  } catch (const std::system_error&) {
    // Like a failed bind: the waiting screen waits until the player leaves it.
    DebugOutput("couldn't start the listener thread\n");
  }
}

int ListenForJoin(NetSession& session, SocketHandle socket) {
  while (!session.stopListener.load(std::memory_order_acquire)) {
    sockaddr_in from{};
    const std::optional<std::string> datagram = TakeDatagram(socket, from);
    if (datagram && IsJoinRequest(*datagram)) {
      session.peerAddress = from;
      const std::uint32_t seed = timeGetTime();
      // Both written before the flag goes up, so the main thread sees them once it sees it.
      session.seed = seed;
      session.opponentJoined.store(1, std::memory_order_release);
      DebugOutput("joined game at " + Dotted(from) + "\n");
      const std::string answer =
          std::string(Token) + std::to_string(static_cast<std::int32_t>(seed));
      if (!SendDatagram(socket, answer.data(), answer.size(), from)) ShowErrorBox("sendto failed");
      return 0;
    }
    std::this_thread::sleep_for(ListenerPollInterval);
  }
  return 0;
}

void StartJoin(NetSession& session, const std::vector<sockaddr_in>& targets) {
  // One socket cannot wait for a joiner and search at once: its listener would take the answer.
  StopListener(session);
  // A failed send on one interface (no route out of it, say) is no failure of the join.
  bool sent = false;
  for (const sockaddr_in& target : targets) {
    if (SendDatagram(session.udpSocket, Token.data(), Token.size(), target)) {
      sent = true;
    } else {
      DebugOutput("couldn't send the join request to " + Dotted(target) + "\n");
    }
  }
  if (!sent) ShowErrorBox("couldn't sendto");
  session.join = {true, timeGetTime()};
}

JoinProgress PollJoin(NetSession& session) {
  if (!session.join.active) return JoinProgress::NotFound;
  // An answer already waiting counts even when the second has just run out: the host that
  // sent it has started its match.
  for (int i = 0; i < MaxDatagramsPerPoll; ++i) {
    sockaddr_in from{};
    const std::optional<std::string> datagram = TakeDatagram(session.udpSocket, from);
    if (!datagram) break;
    if (!datagram->starts_with(Token)) continue;
    const std::int32_t seed = ParseSeed(std::string_view(*datagram).substr(Token.size()));
    session.peerAddress = from;
    session.seed = static_cast<std::uint32_t>(seed);
    session.join.active = false;
    DebugOutput("joined game at " + Dotted(from) + " with seed " + std::to_string(seed) + "\n");
    return JoinProgress::Joined;
  }
  if (timeGetTime() - session.join.startedAt < JoinWaitMilliseconds) return JoinProgress::Searching;
  session.join.active = false;
  return JoinProgress::NotFound;
}

void CancelJoin(NetSession& session) {
  session.join.active = false;
}

bool JoinGameAt(NetSession& session, const std::vector<sockaddr_in>& targets) {
  StartJoin(session, targets);
  for (;;) {
    const JoinProgress progress = PollJoin(session);
    if (progress != JoinProgress::Searching) return progress == JoinProgress::Joined;
    const std::uint32_t elapsed = timeGetTime() - session.join.startedAt;
    const std::uint32_t slice = std::min(
        JoinWaitMilliseconds - std::min(elapsed, JoinWaitMilliseconds), JoinPollSliceMilliseconds);
    WaitForDatagram(session.udpSocket, static_cast<int>(slice));
  }
}

bool JoinGameAt(NetSession& session, const sockaddr_in& host) {
  return JoinGameAt(session, std::vector<sockaddr_in>{host});
}

std::vector<sockaddr_in> JoinTargets(const NetSession& session) {
  if (session.joinHost) return {*session.joinHost};
  return BroadcastTargets(ListNetworkInterfaces(), DiscoveryPort);
}

void CloseSocket(NetSession& session) {
  StopListener(session);
  session.join.active = false;
  if (session.udpSocket == NoSocket) return;
  CloseUdpSocket(session.udpSocket);
  session.udpSocket = NoSocket;
  StopSockets();
}

}  // namespace medivox
