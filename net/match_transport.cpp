#include <sys/socket.h>

#include "net/net_internal.h"

namespace medivox {

NetSession netSession;

namespace {
// A flood of datagrams must not hold up the frame: read at most this many a step.
constexpr int MaxDatagramsPerStep = 1024;

bool FromPeer(const NetSession& session, const sockaddr_in& from) {
  const sockaddr_in& peer = session.peerAddress;
  return from.sin_family == AF_INET && from.sin_port == peer.sin_port &&
         from.sin_addr.s_addr == peer.sin_addr.s_addr;
}
}  // namespace

void SendMatchMessage(NetSession& session, const MatchMessage& message) {
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  // Fire and forget: a failed send is not noticed.
  (void)::sendto(session.udpSocket, bytes.data(), bytes.size(), 0,
                 reinterpret_cast<const sockaddr*>(&session.peerAddress),
                 sizeof session.peerAddress);
}

void ReceiveMatchMessages(NetSession& session) {
  for (int i = 0; i < MaxDatagramsPerStep; ++i) {
    MatchMessageBytes bytes{};
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC: the datagram's real length, so longer and shorter ones can be told apart.
    const ssize_t length =
        ::recvfrom(session.udpSocket, bytes.data(), bytes.size(), MSG_TRUNC | MSG_DONTWAIT,
                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) return;
    // Strangers on the LAN could otherwise inject attacks or end the game.
    if (!FromPeer(session, from)) continue;
    // A longer datagram is no match message, and ends this step's reading.
    if (static_cast<std::size_t>(length) > MatchMessageSize) return;
    // A shorter one would leave part of the record unwritten.
    if (static_cast<std::size_t>(length) < MatchMessageSize) continue;
    session.inboundQueue.push_back(DecodeMatchMessage(bytes));
  }
}

void SendMatchMessage(const MatchMessage& message) {
  SendMatchMessage(netSession, message);
}
void ReceiveMatchMessages() {
  ReceiveMatchMessages(netSession);
}

}  // namespace medivox
