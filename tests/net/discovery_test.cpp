#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net_support.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_hooks.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace medivox {
namespace {

TEST_F(HostTest, AcceptsTheTokenAndAnswersWithTheClockAsSeed) {
  struct Case {
    std::string request;
    std::uint32_t clock;
    std::string answer;
  };
  const Case cases[] = {
      {"RkwpzRkq", 123456, "RkwpzRkq123456"},
      {"RkwpzRkq", 0, "RkwpzRkq0"},
      // Past 2^31 ms the seed goes out as a negative number.
      {"RkwpzRkq", 0x89ABCDEF, "RkwpzRkq-1985229329"},
      // The request is read as text, which ends at its first zero byte.
      {std::string("RkwpzRkq\0junk", 13), 77, "RkwpzRkq77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ResetSession(netSession);
    TestClock clock(c.clock, TestClock::Frozen);
    OpenSocket();
    HostGame();
    UdpPeer joiner;
    joiner.Send(c.request, Loopback(DiscoveryPort));

    const auto answer = joiner.Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, c.answer);
    EXPECT_EQ(PortOf(answer->from), DiscoveryPort);
    ASSERT_TRUE(WaitForOpponent(netSession));
    EXPECT_TRUE(SameEndpoint(netSession.peerAddress, joiner.address()));
    EXPECT_EQ(netSession.seed, c.clock);
    EXPECT_EQ(TakeDebugOutput(), Lines{"joined game at 127.0.0.1\n"});
    EXPECT_EQ(TakeShownErrors(), Lines{});
    // The listener ends after its one answer: a second request goes unanswered.
    joiner.Send("RkwpzRkq", Loopback(DiscoveryPort));
    EXPECT_FALSE(joiner.Receive(30ms));
  }
}

TEST_F(HostTest, RefusesEverythingButTheTokenAndAnswersOnlyTheRequest) {
  OpenSocket();
  HostGame();
  UdpPeer stranger;
  UdpPeer joiner;
  for (const std::string& refused : {
           std::string("RkwpzRkq5"),
           std::string("RkwpzRk"),
           std::string("rkwpzrkq"),
           std::string("XRkwpzRkq"),
           std::string(""),
           std::string("RkwpzRkq") + std::string(32, 'x'),
       }) {
    stranger.Send(refused, Loopback(DiscoveryPort));
  }
  // Right after longer datagrams: each one is read on its own, without their leftover bytes.
  joiner.Send("RkwpzRkq", Loopback(DiscoveryPort));

  ASSERT_TRUE(joiner.Receive());
  EXPECT_FALSE(stranger.Receive(30ms));
  ASSERT_TRUE(WaitForOpponent(netSession));
  EXPECT_TRUE(SameEndpoint(netSession.peerAddress, joiner.address()));
  EXPECT_EQ(TakeDebugOutput().size(), 1u);
}

TEST_F(HostTest, SecondHostOnTheMachineShowsBindingError) {
  OpenSocket();
  HostGame();
  EXPECT_EQ(TakeShownErrors(), Lines{});
  NetSession second;
  OpenSocket(second);
  HostGame(second);
  EXPECT_EQ(TakeShownErrors(), Lines{"binding error"});

  UdpPeer joiner;
  joiner.Send("RkwpzRkq", Loopback(DiscoveryPort));
  ASSERT_TRUE(joiner.Receive());
  EXPECT_TRUE(WaitForOpponent(netSession));
  EXPECT_EQ(second.opponentJoined.load(), 0);
  CloseSocket(second);
  EXPECT_FALSE(second.listener.joinable());
}

TEST_F(HostTest, ShutDownWhileHostingStopsTheListenerAndFreesThePort) {
  OpenSocket();
  HostGame();
  const auto before = std::chrono::steady_clock::now();
  CloseSocket();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
  EXPECT_FALSE(netSession.listener.joinable());
  EXPECT_EQ(netSession.udpSocket, NoSocket);
  EXPECT_FALSE(DiscoveryPortInUse());
  CloseSocket();

  {
    // A session that goes away while hosting stops its listener too.
    NetSession hosting;
    OpenSocket(hosting);
    HostGame(hosting);
  }
  EXPECT_FALSE(DiscoveryPortInUse());
  NetSession neverOpened;
  CloseSocket(neverOpened);
  CloseSocket(neverOpened);
  EXPECT_EQ(TakeShownErrors(), Lines{});
}

// A socket that still waits for a joiner would have its listener take the answer.
TEST_F(HostTest, StartingAJoinStopsTheHostsListener) {
  OpenSocket();
  HostGame();
  ASSERT_TRUE(netSession.listener.joinable());
  UdpPeer otherHost;
  StartJoin(netSession, {otherHost.address()});
  EXPECT_FALSE(netSession.listener.joinable());
  const auto request = otherHost.Receive();
  ASSERT_TRUE(request);
  otherHost.Send("RkwpzRkq5", request->from);
  WaitForDatagram(netSession.udpSocket, 1000);
  EXPECT_EQ(PollJoin(netSession), JoinProgress::Joined);
  EXPECT_EQ(netSession.seed, 5u);
}

// Here both sides seed the one process-wide generator, the listener first and the joiner once
// the answer is in. Between two game processes nothing is shared; in one process the thread
// sanitizer cannot see that the answer datagram orders the two writes, so the joiner's memory
// accesses are kept from it.
bool JoinFromTheHostsProcess(NetSession& joiner, const sockaddr_in& host) {
#if defined(__SANITIZE_THREAD__)
  __tsan_ignore_thread_begin();
#endif
  const bool joined = JoinGameAt(joiner, host);
#if defined(__SANITIZE_THREAD__)
  __tsan_ignore_thread_end();
#endif
  return joined;
}

TEST_F(HostTest, HostAndJoinerEndWithEachOthersAddressAndExchangeMessages) {
  TestClock clock(0xF0000000, TestClock::Frozen);
  OpenSocket();
  HostGame();
  NetSession joiner;
  OpenSocket(joiner);
  ASSERT_TRUE(JoinFromTheHostsProcess(joiner, Loopback(DiscoveryPort)));
  ASSERT_TRUE(WaitForOpponent(netSession));

  const sockaddr_in joinerLocal = LocalAddress(joiner.udpSocket);
  EXPECT_TRUE(SameEndpoint(joiner.peerAddress, Loopback(DiscoveryPort)))
      << Describe(joiner.peerAddress);
  EXPECT_TRUE(SameEndpoint(netSession.peerAddress, Loopback(PortOf(joinerLocal))))
      << Describe(netSession.peerAddress);
  EXPECT_EQ(netSession.seed, 0xF0000000u);
  EXPECT_EQ(joiner.seed, 0xF0000000u);
  EXPECT_EQ(TakeDebugOutput(), (Lines{"joined game at 127.0.0.1\n",
                                      "joined game at 127.0.0.1 with seed -268435456\n"}));

  SendMatchMessage({0, 3});
  ReceiveUntil(joiner, 1);
  ASSERT_EQ(joiner.inboundQueue.size(), 1u);
  EXPECT_EQ(joiner.inboundQueue.front().value, 3);
  SendMatchMessage(joiner, {1, 0});
  ReceiveUntil(netSession, 1);
  ASSERT_EQ(netSession.inboundQueue.size(), 1u);
  EXPECT_EQ(netSession.inboundQueue.front().kind, 1);
  EXPECT_EQ(netSession.inboundQueue.front().value, 0);
  EXPECT_EQ(TakeShownErrors(), Lines{});

  // Back at the menu the socket starts afresh, and nothing of this opponent carries over:
  // hosting again waits for a new one instead of starting a match with nobody.
  OpenSocket();
  EXPECT_EQ(netSession.opponentJoined.load(), 0);
  EXPECT_TRUE(netSession.inboundQueue.empty());
  EXPECT_EQ(netSession.peerAddress.sin_port, 0);
  HostGame();
  EXPECT_EQ(TakeShownErrors(), Lines{}) << "port 4000 bound again";
  EXPECT_EQ(netSession.opponentJoined.load(), 0);
  CloseSocket(joiner);
}

std::vector<std::pair<std::int32_t, std::uint8_t>> Queued(const NetSession& session) {
  std::vector<std::pair<std::int32_t, std::uint8_t>> out;
  for (const MatchMessage& m : session.inboundQueue) out.emplace_back(m.kind, m.value);
  return out;
}

// Once the match has started, strangers flooding either side's port are dropped by the system
// before they reach the receive queue, so the one message each side sends after them still
// arrives. Counted: many times more datagrams than a receive queue holds, then one message.
TEST_F(HostTest, OnceMatchedOnlyTheOpponentReachesEitherSocket) {
  TestClock clock(1234, TestClock::Frozen);
  OpenSocket();
  HostGame();
  NetSession joiner;
  OpenSocket(joiner);
  ASSERT_TRUE(JoinFromTheHostsProcess(joiner, Loopback(DiscoveryPort)));
  ASSERT_TRUE(WaitForOpponent(netSession));
  netSession.listener.join();  // it has answered, and ends
  const sockaddr_in joinerPort = Loopback(PortOf(LocalAddress(joiner.udpSocket)));

  UdpPeer stranger;
  constexpr int FloodPerSide = 20000;
  for (int i = 0; i < FloodPerSide; ++i) {
    stranger.Send(Bytes({KindGameOver, 1}), Loopback(DiscoveryPort));
    stranger.Send(Bytes({KindAttack, 3}), joinerPort);
  }
  SendMatchMessage(joiner, {KindGameOver, 1});
  SendMatchMessage({KindAttack, 2});
  ReceiveUntil(netSession, 1);
  ReceiveUntil(joiner, 1);
  using Entries = std::vector<std::pair<std::int32_t, std::uint8_t>>;
  EXPECT_EQ(Queued(netSession), (Entries{{KindGameOver, 1}}));
  EXPECT_EQ(Queued(joiner), (Entries{{KindAttack, 2}}));
  CloseSocket(joiner);
}

// The joiner against a plain socket playing the host, on a port of the system's choice.
class JoinTest : public DiscoveryTest {
 protected:
  // Answers the first datagram with `answers`, one datagram each; returns what it was sent.
  std::string JoinAgainst(const std::vector<std::string>& answers, bool& joined) {
    std::string request;
    {
      Background host([&] {
        const auto datagram = host_.Receive();
        if (!datagram) return;
        request = datagram->bytes;
        for (const std::string& answer : answers) host_.Send(answer, datagram->from);
      });
      joined = JoinGameAt(netSession, host_.address());
    }
    return request;
  }

  UdpPeer host_;
};

TEST_F(JoinTest, ReadsTheSeedAfterTheToken) {
  struct Case {
    std::string answer;
    std::uint32_t state;
  };
  const Case cases[] = {
      {"RkwpzRkq", 0},
      {"RkwpzRkq42", 42},
      {"RkwpzRkq-1985229329", 0x89ABCDEF},
      {"RkwpzRkq2147483647", 0x7FFFFFFF},
      {"RkwpzRkq-2147483648", 0x80000000},
      {"RkwpzRkq \t+17x9", 17},
      {"RkwpzRkq- 5", 0},
      {"RkwpzRkqabc", 0},
      // Out of range stops at the limits.
      {"RkwpzRkq99999999999999999999", 0x7FFFFFFF},
      {"RkwpzRkq-99999999999999999999", 0x80000000},
      // 32 bytes fill the receive buffer with no zero byte after them.
      {"RkwpzRkq" + std::string(24, '1'), 0x7FFFFFFF},
      // Only 32 bytes are read: the 7 lies beyond them.
      {"RkwpzRkq" + std::string(23, ' ') + "57", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ResetSession(netSession);
    OpenSocket();
    bool joined = false;
    EXPECT_EQ(JoinAgainst({c.answer}, joined), "RkwpzRkq");
    ASSERT_TRUE(joined);
    EXPECT_EQ(netSession.seed, c.state);
    EXPECT_TRUE(SameEndpoint(netSession.peerAddress, host_.address()));
    EXPECT_EQ(TakeDebugOutput(), Lines{"joined game at 127.0.0.1 with seed " +
                                       std::to_string(static_cast<std::int32_t>(c.state)) + "\n"});
  }
  EXPECT_EQ(TakeShownErrors(), Lines{});
}

TEST_F(JoinTest, KeepsWaitingPastDatagramsThatAreNotTheAnswer) {
  OpenSocket();
  bool joined = false;
  // A fragment after a longer datagram is read on its own, not with the other's leftover bytes.
  JoinAgainst({"RkwpzRkx1", "XkwpzRkq7", "R", "RkwpzRkq42"}, joined);
  ASSERT_TRUE(joined);
  EXPECT_EQ(netSession.seed, 42u);
}

TEST_F(JoinTest, NoAnswerMeansFalseAfterOneSecond) {
  OpenSocket();
  const auto before = std::chrono::steady_clock::now();
  bool joined = true;
  EXPECT_EQ(JoinAgainst({}, joined), "RkwpzRkq");
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_FALSE(joined);
  EXPECT_GE(waited, 999ms);
  EXPECT_LT(waited, 2500ms);
  EXPECT_EQ(netSession.peerAddress.sin_family, 0);
  EXPECT_EQ(netSession.seed, 0u);
  EXPECT_EQ(TakeDebugOutput(), Lines{});
  EXPECT_EQ(TakeShownErrors(), Lines{});
}

TEST_F(JoinTest, TheWaitIsOneSecondOfTheGameClockAcrossItsWrap) {
  TestClock clock(0xFFFFFE00, TestClock::Running);
  OpenSocket();
  const std::uint32_t start = timeGetTime();
  bool joined = true;
  JoinAgainst({}, joined);
  EXPECT_FALSE(joined);
  EXPECT_GE(timeGetTime() - start, 1000u);
  EXPECT_LT(timeGetTime() - start, 1500u);
}

// The join a frame at a time, on a game clock the test moves by hand.
class SearchTest : public JoinTest {
 protected:
  void SetUp() override {
    JoinTest::SetUp();
    SetTestClock(0x1000);
    OpenSocket();
  }
  void TearDown() override {
    UseRealClock();
    JoinTest::TearDown();
  }
  // The fake host's end of the request; the answer goes back to where it came from.
  sockaddr_in TakeRequest() {
    const auto request = host_.Receive();
    EXPECT_TRUE(request);
    if (!request) return {};
    EXPECT_EQ(request->bytes, "RkwpzRkq");
    return request->from;
  }
  // Loopback delivers at once, but let the datagram be there before the next poll.
  void Answer(const std::string& answer) {
    host_.Send(answer, TakeRequest());
    WaitForDatagram(netSession.udpSocket, 1000);
  }
};

TEST_F(SearchTest, SearchingUntilTheAnswerComesThenJoinedOnce) {
  StartJoin(netSession, {host_.address()});
  EXPECT_EQ(PollJoin(netSession), JoinProgress::Searching);
  AdvanceTestClock(999);
  EXPECT_EQ(PollJoin(netSession), JoinProgress::Searching);
  Answer("RkwpzRkq42");
  EXPECT_EQ(PollJoin(netSession), JoinProgress::Joined);
  EXPECT_EQ(netSession.seed, 42u);
  EXPECT_TRUE(SameEndpoint(netSession.peerAddress, host_.address()));
  EXPECT_EQ(TakeDebugOutput(), Lines{"joined game at 127.0.0.1 with seed 42\n"});
  // The search is over: nothing more comes of it.
  EXPECT_EQ(PollJoin(netSession), JoinProgress::NotFound);
  EXPECT_EQ(TakeShownErrors(), Lines{});
}

TEST_F(SearchTest, TheSecondEndsTheSearchOnTheGameClockAcrossItsWrap) {
  for (const std::uint32_t start : {0x1000u, 0xFFFFFE00u}) {
    SCOPED_TRACE(start);
    SetTestClock(start);
    StartJoin(netSession, {host_.address()});
    TakeRequest();
    AdvanceTestClock(999);
    EXPECT_EQ(PollJoin(netSession), JoinProgress::Searching);
    AdvanceTestClock(1);
    EXPECT_EQ(PollJoin(netSession), JoinProgress::NotFound);
    EXPECT_EQ(PollJoin(netSession), JoinProgress::NotFound);
  }
  EXPECT_EQ(netSession.peerAddress.sin_family, 0);
  EXPECT_EQ(TakeDebugOutput(), Lines{});
}

TEST_F(SearchTest, AnAnswerWaitingWhenTheSecondRunsOutStillJoins) {
  StartJoin(netSession, {host_.address()});
  Answer("RkwpzRkq7");
  AdvanceTestClock(1500);
  EXPECT_EQ(PollJoin(netSession), JoinProgress::Joined);
  EXPECT_EQ(netSession.seed, 7u);
}

TEST_F(SearchTest, ACancelledSearchTakesNoAnswer) {
  StartJoin(netSession, {host_.address()});
  CancelJoin(netSession);
  Answer("RkwpzRkq7");
  EXPECT_EQ(PollJoin(netSession), JoinProgress::NotFound);
  EXPECT_EQ(netSession.seed, 0u);
  EXPECT_EQ(netSession.peerAddress.sin_family, 0);
}

// Port 0 cannot be sent to: a request that fails on its way out without leaving the machine,
// as one to an interface with no route does.
TEST_F(SearchTest, ARequestFailingOnSomeTargetsIsNoFailure) {
  struct Case {
    const char* name;
    std::vector<sockaddr_in> targets;
    Lines errors;
    Lines debug;
    bool joins;
  };
  const std::string failed = "couldn't send the join request to 127.0.0.1\n";
  const Case cases[] = {
      {"one fails, one goes",
       {Loopback(0), host_.address(), Loopback(0)},
       {},
       {failed, failed},
       true},
      {"all fail", {Loopback(0)}, {"couldn't sendto"}, {failed}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSession(netSession);
    OpenSocket();
    StartJoin(netSession, c.targets);
    EXPECT_EQ(TakeShownErrors(), c.errors);
    EXPECT_EQ(TakeDebugOutput(), c.debug);
    EXPECT_EQ(PollJoin(netSession), JoinProgress::Searching) << "it waits all the same";
    if (c.joins) {
      // The usual 8 bytes, once, and their answer joins.
      Answer("RkwpzRkq9");
      EXPECT_EQ(PollJoin(netSession), JoinProgress::Joined);
      EXPECT_EQ(TakeDebugOutput(), Lines{"joined game at 127.0.0.1 with seed 9\n"});
    }
    EXPECT_FALSE(host_.Receive(30ms));
  }
}

TEST_F(DiscoveryTest, ATypedHostReplacesTheBroadcasts) {
  netSession.joinHost = Loopback(DiscoveryPort);
  const std::vector<sockaddr_in> typed = JoinTargets(netSession);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(Describe(typed[0]), "127.0.0.1:4000");

  // Worked out, not sent.
  netSession.joinHost.reset();
  const std::vector<sockaddr_in> broadcasts = JoinTargets(netSession);
  ASSERT_FALSE(broadcasts.empty());
  EXPECT_EQ(Describe(broadcasts[0]), "255.255.255.255:4000");
  for (const sockaddr_in& target : broadcasts) EXPECT_EQ(PortOf(target), DiscoveryPort);
}

}  // namespace
}  // namespace medivox
