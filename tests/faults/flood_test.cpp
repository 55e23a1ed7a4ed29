// Floods of datagrams on 127.0.0.1 while the game plays. A play step reads at most 1024
// datagrams whatever arrives and drains everything it took; the attack queue grows only by
// the attacks it took, and never past its bound. Nothing here times anything: the bounds
// are counted, and time is the game's own clock.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/attack_queue.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"
#include "tests/faults/udp_support.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

constexpr std::size_t ReadsPerStep = 1024;
// Room for everything a test keeps waiting at once: two bursts of the bound.
constexpr int LargeBuffer = 8 << 20;
constexpr std::size_t LargestDatagram = 200;

bool NoKeys(std::uint8_t (&keys)[KeyCount]) {
  std::memset(keys, 0, sizeof keys);
  return true;
}

std::string Message(std::int32_t kind, std::uint8_t value) {
  const MatchMessageBytes bytes = EncodeMatchMessage({kind, value});
  return std::string(bytes.begin(), bytes.end());
}

struct Datagram {
  bool fromPeer;
  std::string bytes;
};

// What the game should take from datagrams waiting in this order: strangers and short
// datagrams are read and skipped, a longer one from the peer is read and ends the step.
std::vector<std::uint8_t> TakeLikeTheGame(std::deque<Datagram>& waiting) {
  std::vector<std::uint8_t> taken;
  for (std::size_t reads = 0; reads < ReadsPerStep && !waiting.empty(); ++reads) {
    const Datagram d = std::move(waiting.front());
    waiting.pop_front();
    if (!d.fromPeer || d.bytes.size() < MatchMessageSize) continue;
    if (d.bytes.size() > MatchMessageSize) break;
    taken.push_back(static_cast<std::uint8_t>(d.bytes[4]));
  }
  return taken;
}

// A game in play on a fresh board, its socket on 127.0.0.1 with the receive buffer given.
class FloodTest : public ::testing::Test {
 protected:
  void SetUpGame(int receiveBuffer) {
    game_.emplace(receiveBuffer);
    test::ResetProgramState();
    srand(7);
    GameScreen = Playing;
    SetTestClock(1'000'000);
    keyboardDevice.Init(NoKeys);
    soundBank.backend = nullptr;
    RecordReportsForTest(true);
    netSession.inboundQueue.clear();
    netSession.udpSocket = game_->fd();
    netSession.peerAddress = peer_.address();
    SetupGame();
  }

  void TearDown() override {
    RecordReportsForTest(false);
    netSession.udpSocket = NoSocket;  // the test's own socket, closed by the test
    test::ResetProgramState();
  }

  void Send(const Datagram& d) const { (d.fromPeer ? peer_ : stranger_).SendTo(*game_, d.bytes); }

  // One step; a board that lost starts over, the attacks still waiting kept.
  static void Step(std::uint32_t advance) {
    AdvanceTestClock(advance);
    PlayStep();
    EXPECT_TRUE(netSession.inboundQueue.empty()) << "every message taken is drained";
    EXPECT_LE(playfield.attackQueue.size(), MaxPendingAttacks);
    for (const std::string& line : TakeDebugOutput()) {
      EXPECT_TRUE(line.starts_with("attacks dropped: ") || line.starts_with("Bad Attack ("))
          << "no game over came in: " << line;
    }
    if (GameScreen != Playing) {
      EXPECT_EQ(GameScreen, Lost);
      EXPECT_EQ(playfield.lost, 1) << "only the board itself ends the game";
      SetupGame();
      GameScreen = Playing;
    }
  }

  std::optional<UdpSocket> game_;
  UdpSocket peer_;
  UdpSocket stranger_;
};

struct BoundCase {
  const char* name;
  std::vector<Datagram> waiting;
  std::vector<std::size_t> takenPerStep;
};
void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Datagram> Repeat(std::size_t count, const Datagram& d) {
  return std::vector<Datagram>(count, d);
}
std::vector<Datagram> operator+(std::vector<Datagram> a, const std::vector<Datagram>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Datagram PeerAttack{true, Message(KindAttack, 2)};
const Datagram StrangerAttack{false, Message(KindAttack, 3)};
const Datagram PeerEmpty{true, ""};
const Datagram PeerShort{true, std::string(3, '\0')};

class ReadBoundTest : public FloodTest, public ::testing::WithParamInterface<BoundCase> {};

// The read bound is the network's: what one read takes, before the rules bound the queue.
TEST_P(ReadBoundTest, AStepReadsAtMostTheBound) {
  const BoundCase& c = GetParam();
  const std::size_t capacity = HeldDatagrams(LargeBuffer, LargestDatagram);
  if (capacity < c.waiting.size()) {
    GTEST_SKIP() << "a receive buffer here holds only " << capacity << " datagrams, "
                 << c.waiting.size() << " needed (run as root, or raise net.core.rmem_max)";
  }
  SetUpGame(LargeBuffer);
  for (const Datagram& d : c.waiting) Send(d);

  std::vector<std::size_t> taken;
  for (std::size_t step = 0; step < c.takenPerStep.size(); ++step) {
    ReceiveMatchMessages();
    taken.push_back(netSession.inboundQueue.size());
    netSession.inboundQueue.clear();
  }
  EXPECT_EQ(taken, c.takenPerStep);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadBoundTest,
    ::testing::Values(
        BoundCase{"PeerAttacksBeyondTheBoundWait", Repeat(1500, PeerAttack), {1024, 476, 0}},
        BoundCase{
            "StrangersFillTheBound", Repeat(1024, StrangerAttack) + Repeat(1, PeerAttack), {0, 1}},
        BoundCase{"OneBelowTheBound", Repeat(1023, StrangerAttack) + Repeat(1, PeerAttack), {1}},
        BoundCase{"ShortDatagramsCountAsReads",
                  Repeat(600, PeerEmpty) + Repeat(424, PeerShort) + Repeat(2, PeerAttack),
                  {0, 2}}),
    [](const auto& param) { return std::string(param.param.name); });

// One datagram of the flood. The peer sends mostly attacks, good and bad, and seldom a
// longer datagram (each ends a step); the stranger sends anything, game overs included.
Datagram FloodDatagram(std::mt19937& random) {
  auto pick = [&random](auto&& list) { return list[random() % std::size(list)]; };
  auto noise = [&random](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  };
  if (random() % 5 < 3) {
    if (random() % 400 == 0) return {true, noise(pick(std::array{6u, 9u, 64u, 200u}))};
    if (random() % 8 == 0) return {true, noise(pick(std::array{0u, 1u, 4u}))};
    return {true,
            Message(KindAttack, pick(std::array<std::uint8_t, 8>{2, 3, 2, 3, 0, 7, 200, 255}))};
  }
  if (random() % 3 == 0) {
    return {false, pick(std::array{Message(KindGameOver, 1), Message(KindGameOver, 0),
                                   Message(KindAttack, 2), Message(KindAttack, 3)})};
  }
  return {false, noise(pick(std::array{0u, 1u, 4u, 5u, 6u, 9u, 64u, 200u}))};
}

// Bursts of mixed datagrams between steps, the clock running so garbage falls. Every
// step must take exactly what a reader bounded to 1024 datagrams takes, in order.
TEST_F(FloodTest, MixedBurstsAreTakenExactlyAsBoundedReadsTakeThem) {
  const std::size_t capacity = HeldDatagrams(LargeBuffer, LargestDatagram);
  // Kept well inside the buffer: nothing may be lost on the way for the count to hold.
  const std::size_t room = capacity * 3 / 4;
  ASSERT_GE(room, 16u);
  SetUpGame(LargeBuffer);
  std::mt19937 random(20240611);
  std::deque<Datagram> waiting;
  std::size_t sent = 0;
  std::size_t boundReached = 0;
  std::size_t dropped = 0;
  std::size_t overBound = 0;
  bool boxShown = false;
  constexpr std::size_t Total = 20000;
  // Every step takes at least one datagram while any waits: this many steps always end it.
  for (int step = 0; step < static_cast<int>(Total) * 2 && (sent < Total || !waiting.empty());
       ++step) {
    const std::size_t burst =
        std::min({Total - sent, room - waiting.size(), static_cast<std::size_t>(random() % 1500)});
    for (std::size_t i = 0; i < burst; ++i, ++sent) {
      waiting.push_back(FloodDatagram(random));
      Send(waiting.back());
    }
    const std::size_t readable = waiting.size();
    const std::vector<std::uint8_t> taken = TakeLikeTheGame(waiting);
    if (readable - waiting.size() == ReadsPerStep) ++boundReached;
    ASSERT_LE(taken.size(), ReadsPerStep);

    // Attacks past the bound are dropped, the waiting ones kept.
    AttackQueue expected = playfield.attackQueue;
    for (std::uint8_t value : taken) {
      if (expected.size() < MaxPendingAttacks) {
        expected.push_back(static_cast<std::int8_t>(value));
      } else {
        ++overBound;
      }
    }
    Step(400);
    // At most one attack drops as garbage per step: the oldest. The first bad one shows
    // the box; the rest only a debug line.
    std::vector<std::string> errors;
    if (playfield.attackQueue.size() + 1 == expected.size()) {
      const std::int8_t fell = expected.front();
      expected.pop_front();
      ++dropped;
      if (fell != 2 && fell != 3 && !boxShown) {
        errors.push_back("Bad Attack");
        boxShown = true;
      }
    }
    ASSERT_EQ(playfield.attackQueue, expected) << "step " << step;
    ASSERT_EQ(TakeShownErrors(), errors) << "step " << step;
  }
  EXPECT_EQ(sent, Total);
  EXPECT_TRUE(waiting.empty());
  EXPECT_GT(boundReached, 0u) << "no step met the bound; the test lost its point";
  EXPECT_GT(dropped, 0u) << "no garbage fell; the test lost its point";
  EXPECT_GT(overBound, 0u) << "the attack queue never filled; the test lost its point";
}

// A second thread floods a socket whose small buffer drops most of it, while the game
// steps. Whatever gets through, a step takes at most the bound, drains it all, and the
// attack queue holds no more than the peer sent.
TEST_F(FloodTest, FloodFromAnotherThreadOnASmallBuffer) {
  SetUpGame(4096);
  constexpr int Total = 20000;
  std::atomic<int> peerAttacksSent{0};
  std::atomic<bool> done{false};
  const UdpSocket& game = *game_;
  // Joined however the test ends: a failed assertion returns early.
  std::jthread flood([&] {
    std::mt19937 random(7);
    for (int i = 0; i < Total; ++i) {
      const Datagram d = FloodDatagram(random);
      // Counted first: the game may read it before sendto returns.
      if (d.fromPeer && d.bytes.size() == MatchMessageSize) ++peerAttacksSent;
      (d.fromPeer ? peer_ : stranger_).SendTo(game, d.bytes);
    }
    done = true;
  });

  std::size_t tookAny = 0;
  std::size_t boxes = 0;
  for (int step = 0; step < 1'000'000 && !done; ++step) {
    const std::size_t before = playfield.attackQueue.size();
    Step(20);
    const std::size_t after = playfield.attackQueue.size();
    ASSERT_LE(after, before + ReadsPerStep);
    if (after > before) ++tookAny;
    ASSERT_LE(after, static_cast<std::size_t>(peerAttacksSent.load()));
    boxes += TakeShownErrors().size();
    ASSERT_LE(boxes, 1u) << "one Bad Attack box a match";
  }
  flood.join();

  // After the flood an attack gets through: it waits in the queue or has already fallen.
  game.Drain();
  playfield.attackQueue.clear();
  peer_.SendTo(game, Message(KindAttack, 3));
  const Playfield before = playfield;
  Step(0);
  EXPECT_TRUE(playfield.attackQueue == AttackQueue{3} || playfield.cells != before.cells);
  RecordProperty("steps that took attacks", static_cast<int>(tookAny));
}

// The peer itself floods valid attacks. The queue never holds more than its bound, and once
// the flood stops, the game has a capsule to steer again within seconds of its own clock:
// the capsule in play lands, the few attacks kept fall one settling each, the next spawns.
TEST_F(FloodTest, APeersFloodOfAttacksCostsSecondsNotHours) {
  SetUpGame(LargeBuffer);
  constexpr int Frame = 16;  // ms of game time a step
  constexpr int Total = 5000;
  const std::size_t capacity = HeldDatagrams(LargeBuffer, MatchMessageSize);
  int sent = 0;
  std::size_t mostWaiting = 0;
  while (sent < Total) {
    // Bursts the socket holds whole, read over the next steps.
    const int burst = std::min<int>(Total - sent, static_cast<int>(capacity / 2));
    for (int i = 0; i < burst; ++i, ++sent) peer_.SendTo(*game_, Message(KindAttack, 2));
    for (int step = 0; step <= burst / static_cast<int>(ReadsPerStep) + 1; ++step) {
      Step(Frame);
      mostWaiting = std::max(mostWaiting, playfield.attackQueue.size());
    }
  }
  EXPECT_EQ(mostWaiting, MaxPendingAttacks);
  EXPECT_EQ(game_->Drain(), 0u) << "every attack sent was read";

  // From here on: the capsule in play lands (at most 16 rows of 750 ms), each attack kept
  // falls in a settling (a few ticks of 300 ms), then a capsule spawns.
  constexpr int Patience = 16 * 750 + static_cast<int>(MaxPendingAttacks) * 4 * 300;
  int waited = 0;
  int landedAt = -1;
  while (waited < Patience && !(landedAt >= 0 && playfield.pieceColumn != NoCapsule)) {
    if (landedAt < 0 && playfield.pieceColumn == NoCapsule) landedAt = waited;
    Step(Frame);
    waited += Frame;
  }
  const bool landed = landedAt >= 0;
  RecordProperty("game ms from the landing to the next capsule", waited - landedAt);
  EXPECT_TRUE(landed && playfield.pieceColumn != NoCapsule)
      << "no capsule after " << waited << " ms of game time";
  EXPECT_TRUE(playfield.attackQueue.empty());
  RecordProperty("game ms to the next capsule", waited);
}

}  // namespace
}  // namespace medivox
