#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "net_support.h"

namespace medivox {
namespace {

// Flattens the queue to (kind, value) pairs so a whole queue compares in one EXPECT_EQ.
std::vector<std::pair<std::int32_t, std::uint8_t>> Queued(const NetSession& session) {
  std::vector<std::pair<std::int32_t, std::uint8_t>> out;
  for (const MatchMessage& m : session.inboundQueue) out.emplace_back(m.kind, m.value);
  return out;
}

using Entries = std::vector<std::pair<std::int32_t, std::uint8_t>>;

// The process's session on 127.0.0.1, its opponent a plain socket.
class MatchTransport : public ::testing::Test {
 protected:
  // The socket is opened and checked before it is bound, and the bound address is where both
  // UdpPeers send.
  void SetUp() override {
    ResetSession(netSession);
    OpenSocket();
    ASSERT_NE(netSession.udpSocket, NoSocket);
    local_ = BindToLoopback(netSession);
    netSession.peerAddress = peer_.address();
  }
  void TearDown() override { ResetSession(netSession); }

  sockaddr_in local_{};
  UdpPeer peer_;
  UdpPeer stranger_;
};

TEST_F(MatchTransport, OneCallTakesEveryWaitingMessageInArrivalOrder) {
  peer_.Send(Bytes({0, 2}), local_);
  peer_.Send(Bytes({1, 1}), local_);
  // Odd kinds and values are queued as they came; judging them is the play step's business.
  peer_.Send(std::string("\x00\x00\x00\x01\x05", 5), local_);
  ReceiveMatchMessages();
  EXPECT_EQ(Queued(netSession), (Entries{{0, 2}, {1, 1}, {16777216, 5}}));

  const auto before = std::chrono::steady_clock::now();
  ReceiveMatchMessages();
  // With nothing waiting, the second call must return at once rather than block; 50 ms is the
  // bound, and the queue keeps its three entries.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
  EXPECT_EQ(netSession.inboundQueue.size(), 3u);
}

TEST_F(MatchTransport, ShortDatagramsAndStrangersAreSkippedWithoutEndingTheStep) {
  peer_.Send(Bytes({0, 2}), local_);
  peer_.Send("abc", local_);
  peer_.Send("", local_);
  stranger_.Send(Bytes({1, 0}), local_);
  stranger_.Send("RkwpzRkq", local_);
  peer_.Send(Bytes({0, 3}), local_);
  // Datagrams shorter than five bytes, and any from an address other than peerAddress, are dropped
  // while the same call goes on to the 0,3 message.
  ReceiveMatchMessages();
  EXPECT_EQ(Queued(netSession), (Entries{{0, 2}, {0, 3}}));
}

TEST_F(MatchTransport, LongerDatagramFromThePeerEndsTheStep) {
  peer_.Send(Bytes({0, 2}), local_);
  peer_.Send("RkwpzRkq", local_);
  peer_.Send(Bytes({1, 1}), local_);
  // The eight-byte datagram from the peer stops this call, but the message behind it is still
  // there for the next call.
  ReceiveMatchMessages();
  EXPECT_EQ(Queued(netSession), (Entries{{0, 2}}));
  ReceiveMatchMessages();
  EXPECT_EQ(Queued(netSession), (Entries{{0, 2}, {1, 1}}));
}

TEST_F(MatchTransport, SendsFiveBytesToThePeerFromTheSameSocket) {
  const std::pair<MatchMessage, std::string> cases[] = {
      {{0, 2}, std::string("\x00\x00\x00\x00\x02", 5)},
      {{0, 3}, std::string("\x00\x00\x00\x00\x03", 5)},
      {{1, 1}, std::string("\x01\x00\x00\x00\x01", 5)},
      {{1, 0}, std::string("\x01\x00\x00\x00\x00", 5)},
  };
  for (const auto& [message, bytes] : cases) {
    SendMatchMessage(message);
    const auto datagram = peer_.Receive();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->bytes, bytes);
    // The datagram must come from the session's own bound socket, the endpoint the opponent sends
    // to.
    EXPECT_TRUE(SameEndpoint(datagram->from, local_)) << Describe(datagram->from);
  }
}

TEST_F(MatchTransport, WithoutAPeerNothingIsSentAndNothingTaken) {
  // A zeroed peerAddress means no peer: the send is dropped and even a datagram from the old peer
  // is not queued.
  netSession.peerAddress = {};
  SendMatchMessage({0, 3});
  EXPECT_FALSE(peer_.Receive(50ms));
  peer_.Send(Bytes({0, 3}), local_);
  ReceiveMatchMessages();
  EXPECT_TRUE(netSession.inboundQueue.empty());
}

// Runs without the fixture, so after ResetSession there is no socket; both calls must return
// without queuing anything.
TEST(MatchTransportClosed, SendAndReceiveOnAClosedSessionDoNothing) {
  ResetSession(netSession);
  SendMatchMessage({0, 2});
  ReceiveMatchMessages();
  EXPECT_TRUE(netSession.inboundQueue.empty());
}

// Windows reports an ICMP "port unreachable" for an earlier send as a failed receive: an
// opponent that has not bound its port yet must not make its next message look missing.
TEST_F(MatchTransport, ASendToAClosedPortDoesNotHideTheNextMessage) {
  sockaddr_in closed{};
  {
    UdpPeer gone;
    closed = gone.address();
  }
  const sockaddr_in opponent = netSession.peerAddress;
  // Sending to a port whose socket was just closed brings back the unreachable report; peerAddress
  // is then restored so the opponent's next datagram is accepted.
  netSession.peerAddress = closed;
  SendMatchMessage({0, 3});
  netSession.peerAddress = opponent;
  peer_.Send(Bytes({1, 1}), local_);
  std::this_thread::sleep_for(20ms);  // both the report and the message are in by now
  ReceiveMatchMessages();
  EXPECT_EQ(Queued(netSession), (Entries{{1, 1}}));
}

}  // namespace
}  // namespace medivox
