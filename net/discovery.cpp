#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "net/discovery_text.h"
#include "net/net_internal.h"
#include "platform/clock.h"
#include "platform/report.h"

namespace medivox {

namespace {

constexpr std::size_t ReceiveBufferSize = 32;
constexpr std::uint32_t JoinWaitMilliseconds = 1000;
// The listener wakes at least this often to see whether it is to stop.
constexpr int ListenerPollMilliseconds = 3;
// Datagrams between two looks at the stop request while the listener drains a flood.
constexpr int DatagramsBetweenStopChecks = 256;
// The join wait is measured on the game clock, so wake up now and then to read it again.
constexpr std::uint32_t JoinPollSliceMilliseconds = 10;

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

}  // namespace

sockaddr_in DiscoveryBroadcastAddress() {
  return Ipv4Address(INADDR_BROADCAST, DiscoveryPort);
}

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

bool JoinGameAt(NetSession& session, const sockaddr_in& host) {
  if (!SendDatagram(session.udpSocket, DiscoveryToken.data(), DiscoveryToken.size(), host)) {
    ShowErrorBox("couldn't sendto");
  }
  const std::uint32_t start = timeGetTime();
  for (;;) {
    const std::uint32_t elapsed = timeGetTime() - start;
    if (elapsed >= JoinWaitMilliseconds) return false;
    sockaddr_in from{};
    const std::optional<std::string> datagram = TakeDatagram(session.udpSocket, from);
    if (!datagram) {
      const std::uint32_t slice =
          std::min(JoinWaitMilliseconds - elapsed, JoinPollSliceMilliseconds);
      WaitForDatagram(session.udpSocket, static_cast<int>(slice));
      continue;
    }
    const std::optional<std::int32_t> seed = ParseAnswer(*datagram);
    if (!seed) continue;
    session.peerAddress = from;
    session.seed = static_cast<std::uint32_t>(*seed);
    DebugOutput("joined game at " + Dotted(from) + " with seed " + std::to_string(*seed) + "\n");
    // Only the host's datagrams reach the socket from now on.
    if (!ConnectUdpSocket(session.udpSocket, from)) {
      DebugOutput("couldn't tie the socket to the opponent\n");
    }
    return true;
  }
}

void CloseSocket(NetSession& session) {
  session.stopListener.store(true, std::memory_order_release);
  if (session.listener.joinable()) session.listener.join();
  session.stopListener.store(false, std::memory_order_relaxed);
  if (session.udpSocket == NoSocket) return;
  CloseUdpSocket(session.udpSocket);
  session.udpSocket = NoSocket;
  StopSockets();
}

}  // namespace medivox
