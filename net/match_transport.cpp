// Sending match messages to the opponent and reading theirs.

#include "net/net_internal.h"

namespace medivox {

namespace {
// A flood of datagrams must not hold up the frame: read at most this many a step.
constexpr int MaxDatagramsPerStep = 1024;
}  // namespace

void SendMatchMessage(NetSession& session, const MatchMessage& message) {
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  // Fire and forget: a failed send is not noticed.
  (void)SendDatagram(session.udpSocket, bytes.data(), bytes.size(), session.peerAddress);
}

void ReceiveMatchMessages(NetSession& session) {
  for (int i = 0; i < MaxDatagramsPerStep; ++i) {
    MatchMessageBytes bytes{};
    sockaddr_in from{};
    const long length = ReceiveDatagram(session.udpSocket, bytes.data(), bytes.size(), from);
    if (length == NothingWaiting) return;
    // Strangers on the LAN could otherwise inject attacks or end the game.
    if (!SameEndpoint(from, session.peerAddress)) continue;
    // A longer datagram is no match message, and ends this step's reading.
    if (static_cast<std::size_t>(length) > MatchMessageSize) return;
    // A shorter one would leave part of the record unwritten.
    if (static_cast<std::size_t>(length) < MatchMessageSize) continue;
    session.inboundQueue.push_back(DecodeMatchMessage(bytes));
  }
}

}  // namespace medivox
