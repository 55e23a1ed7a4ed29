// Discovery: hosting with a listener, joining across frames.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "net/discovery_text.h"
#include "net/interfaces.h"
#include "net/net_internal.h"
#include "platform/clock.h"
#include "platform/report.h"

namespace medivox {

namespace {

constexpr std::size_t ReceiveBufferSize = 32;
// The listener wakes at least this often to see whether it is to stop.
constexpr int ListenerPollMilliseconds = 3;
// Datagrams between two looks at the stop request while the listener drains a flood.
constexpr int DatagramsBetweenStopChecks = 256;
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

// Ends the host's side of discovery: the joiner is the opponent, told the seed, and from
// then on only its datagrams reach the socket. The flag goes up last, so the main thread
// sees the address and the seed once it sees the flag, and the listener is done with the
// socket before the main thread starts to use it.
void AnswerJoin(NetSession& session, SocketHandle socket, const sockaddr_in& from) {
  session.peerAddress = from;
  const std::uint32_t seed = timeGetTime();
  session.seed = seed;
  DebugOutput("joined game at " + Dotted(from) + "\n");
  const std::string answer = FormatAnswer(seed);
  if (!SendDatagram(socket, answer.data(), answer.size(), from)) ShowErrorBox("sendto failed");
  if (!ConnectUdpSocket(socket, from)) DebugOutput("couldn't tie the socket to the opponent\n");
  session.opponentJoined.store(1, std::memory_order_release);
}

void StopListener(NetSession& session) {
  session.stopListener.store(true, std::memory_order_release);
  if (session.listener.joinable()) session.listener.join();
  session.stopListener.store(false, std::memory_order_relaxed);
}

}  // namespace

sockaddr_in DiscoveryBroadcastAddress() {
  return Ipv4Address(Ipv4Broadcast, DiscoveryPort);
}

void OpenSocket(NetSession& session) {
  CloseSocket(session);
  // A new endpoint starts a new match: nothing of the last opponent may carry over (a joined
  // flag still up would start the next host's match with nobody).
  session.opponentJoined.store(0, std::memory_order_relaxed);
  session.peerAddress = {};
  session.seed = 0;
  session.inboundQueue.clear();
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

// Every datagram waiting is read on each wake-up, and a new one wakes the listener at once:
// strangers flooding the port must not keep a join request out of the receive queue.
int ListenForJoin(NetSession& session, SocketHandle socket) {
  std::array<char, ReceiveBufferSize> buffer;
  while (!session.stopListener.load(std::memory_order_acquire)) {
    for (int read = 1;; ++read) {
      sockaddr_in from{};
      const long length = ReceiveDatagram(socket, buffer.data(), buffer.size(), from);
      if (length == NothingWaiting) break;
      // Judged on this datagram's own bytes only.
      const std::string_view datagram(buffer.data(),
                                      std::min(static_cast<std::size_t>(length), buffer.size()));
      if (IsJoinRequest(datagram)) {
        AnswerJoin(session, socket, from);
        return 0;
      }
      if (read % DatagramsBetweenStopChecks == 0 &&
          session.stopListener.load(std::memory_order_acquire)) {
        return 0;
      }
    }
    WaitForDatagram(socket, ListenerPollMilliseconds);
  }
  return 0;
}

void StartJoin(NetSession& session, const std::vector<sockaddr_in>& targets) {
  // One socket cannot wait for a joiner and search at once: its listener would take the answer.
  StopListener(session);
  // A failed send on one interface (no route out of it, say) is no failure of the join.
  bool sent = false;
  for (const sockaddr_in& target : targets) {
    if (SendDatagram(session.udpSocket, DiscoveryToken.data(), DiscoveryToken.size(), target)) {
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
    const std::optional<std::int32_t> seed = ParseAnswer(*datagram);
    if (!seed) continue;
    session.peerAddress = from;
    session.seed = static_cast<std::uint32_t>(*seed);
    session.join.active = false;
    DebugOutput("joined game at " + Dotted(from) + " with seed " + std::to_string(*seed) + "\n");
    // Only the host's datagrams reach the socket from now on.
    if (!ConnectUdpSocket(session.udpSocket, from)) {
      DebugOutput("couldn't tie the socket to the opponent\n");
    }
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
