#include <sys/socket.h>

#include "net/net_session.h"

namespace medivox {

NetSession netSession;

namespace {
// A flood of datagrams must not hold up the frame: read at most this many a step.
constexpr int MaxDatagramsPerStep = 1024;

bool FromPeer(const sockaddr_in& from) {
  const sockaddr_in& peer = netSession.peerAddress;
  return from.sin_family == AF_INET && from.sin_port == peer.sin_port &&
         from.sin_addr.s_addr == peer.sin_addr.s_addr;
}
}  // namespace

void SendMatchMessage(const MatchMessage& message) {
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  // Fire and forget: a failed send is not noticed.
  (void)::sendto(netSession.udpSocket, bytes.data(), bytes.size(), 0,
                 reinterpret_cast<const sockaddr*>(&netSession.peerAddress),
                 sizeof netSession.peerAddress);
}

void ReceiveMatchMessages() {
  for (int i = 0; i < MaxDatagramsPerStep; ++i) {
    MatchMessageBytes bytes{};
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t length =
        ::recvfrom(netSession.udpSocket, bytes.data(), bytes.size(), MSG_TRUNC | MSG_DONTWAIT,
                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) return;
    // Strangers on the LAN could otherwise inject attacks or end the game.
    if (!FromPeer(from)) continue;
    // A longer datagram is no match message, and ends this step's reading.
    if (static_cast<std::size_t>(length) > MatchMessageSize) return;
    if (static_cast<std::size_t>(length) < MatchMessageSize) continue;
    netSession.inboundQueue.push_back(DecodeMatchMessage(bytes));
  }
}

}  // namespace medivox
