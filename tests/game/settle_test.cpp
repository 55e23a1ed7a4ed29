/*
 * Tests SettleTick, the timed step that lets loose capsule halves fall. Each due tick moves every
 * unsupported half, or whole linked pair, down one row. A tick where nothing moves runs one match
 * pass instead, and only a pass that ends the resolution spawns the next capsule. Ticks come 300
 * ms apart, also when the clock wraps, and the first call only starts the clock. The fixture keeps
 * an attack queued so passes don't spawn, and it takes pieceColumn dropping to NoCapsule as the
 * sign that a pass ran.
 */
#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game/rules.h"
#include "platform/clock.h"
#include "platform/test_hooks.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

// Neither NoCapsule nor the spawn column, so the value changes only when a pass runs.
constexpr std::int32_t Untouched = 3;

class SettleTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    playfield.virusesLeft = 18;
    // Starts in the middle of a resolution, as if a pass had just cleared cells.
    playfield.settling = 1;
    // A match pass sets it to -1; one that ends a resolution would also spawn,
    // so an attack is kept waiting to keep the spawn out of the pictures.
    playfield.pieceColumn = Untouched;
    playfield.attackQueue = {2};
  }

  // The first call ever only starts the tick clock.
  void StartClock() {
    SettleTick();
    // Exactly one period, so the next SettleTick call is due.
    AdvanceTestClock(300);
  }
  // Only a match pass withdraws the capsule here, and the queued attack keeps the pass from
  // spawning a new one.
  bool PassRan() const { return playfield.pieceColumn == NoCapsule; }
};

// One due tick.
struct TickCase {
  const char* name;
  Rows before;
  Rows after;
  // Whether any half fell. Settling stays 1 if one did; otherwise the pass finds nothing to clear
  // and settling drops to 0.
  bool moved;
  Rows linksBefore = {};
  Rows linksAfter = {};
};
void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.name;
}

class SettleTickTest : public SettleTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(SettleTickTest, MovesLooseHalvesOneRow) {
  const TickCase& c = GetParam();
  ASSERT_EQ(c.before.size(), c.after.size());
  SetBoard(playfield, c.before, c.linksBefore);
  StartClock();

  SettleTick();

  EXPECT_EQ(BoardText(playfield, static_cast<int>(c.after.size())),
            BoardPicture(c.after, c.linksAfter));
  EXPECT_EQ(playfield.settling, c.moved ? 1 : 0);
  EXPECT_EQ(PassRan(), !c.moved) << "a match pass runs exactly when nothing moved";
}

// A half rests on anything below it, a virus or a pair included. A pair falls only when neither of
// its cells is held up, and a half resting on a pair goes with it. In UnlinkedNeighboursFallAlone
// the R has nothing under it and drops, while the B stays on its virus.
INSTANTIATE_TEST_SUITE_P(
    Ticks, SettleTickTest,
    ::testing::Values(
        TickCase{"LooseHalfFalls", {"..R.....", "........"}, {"........", "..R....."}, true},
        TickCase{"StackFallsAsABlock",
                 {"..R.....", "..B.....", "..Y.....", "........"},
                 {"........", "..R.....", "..B.....", "..Y....."},
                 true},
        TickCase{"VirusNeverMoves", {"..r.....", "........"}, {"..r.....", "........"}, false},
        TickCase{"BottomRowStays", {"RBY.RBY."}, {"RBY.RBY."}, false},
        TickCase{"PairFallsWhole",
                 {"..RB....", "........"},
                 {"........", "..RB...."},
                 true,
                 {"..><....", "........"},
                 {"........", "..><...."}},
        TickCase{"PairHangsOnItsLeftCell",
                 {"..RB....", "..b....."},
                 {"..RB....", "..b....."},
                 false,
                 {"..><....", "........"},
                 {"..><....", "........"}},
        TickCase{"PairHangsOnItsRightCell",
                 {"..RB....", "...b...."},
                 {"..RB....", "...b...."},
                 false,
                 {"..><....", "........"},
                 {"..><....", "........"}},
        TickCase{"UnlinkedNeighboursFallAlone",
                 {"..RB....", "...b....", "........"},
                 {"...B....", "..Rb....", "........"},
                 true},
        TickCase{"HalfOnFallingPairFollows",
                 {"...Y....", "..RB....", "........"},
                 {"........", "...Y....", "..RB...."},
                 true,
                 {"........", "..><....", "........"},
                 {"........", "........", "..><...."}},
        TickCase{"HalfOnHangingPairHangs",
                 {"...Y....", "..RB....", "..b....."},
                 {"...Y....", "..RB....", "..b....."},
                 false,
                 {"........", "..><....", "........"},
                 {"........", "..><....", "........"}}),
    CaseName{});

// First call at `start`; (milliseconds after it, the row the half is on).
struct TimingCase {
  const char* name;
  std::uint32_t start;
};
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class SettleTimingTest : public SettleTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SettleTimingTest, OneRowPerTickEvery300ms) {
  playfield.At(0, 0) = RedHalf;
  SetTestClock(GetParam().start);

  // Each pair gives milliseconds after the first call and the row the half should be on. 299 is
  // one short of a tick and 601 falls between ticks. The calls at 300, 600, 900 and 1250 each find
  // a tick due, so the half reaches row 4.
  const std::pair<std::uint32_t, int> calls[] = {{0, 0},   {299, 0}, {300, 1}, {599, 1},
                                                 {600, 2}, {601, 2}, {900, 3}, {1250, 4}};
  for (const auto& [after, row] : calls) {
    // For AcrossTheWrap the start is 256 ms before the 32-bit clock wraps, so the call at 300
    // reads 44.
    SetTestClock(GetParam().start + after);
    SettleTick();
    EXPECT_EQ(playfield.At(0, row), RedHalf) << after << " ms after the first call";
    // The half is still falling at every call, so no pass runs.
    EXPECT_EQ(playfield.settling, 1);
    EXPECT_FALSE(PassRan());
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, SettleTimingTest,
                         ::testing::Values(TimingCase{"Anywhere", RulesTest::StartTime},
                                           TimingCase{"AcrossTheWrap", 0xFFFFFF00u}),
                         CaseName{});

TEST_F(SettleTest, CallWithin300msOfATickDoesNothing) {
  SetBoard(playfield, {"R.......", "........"});
  StartClock();
  SettleTick();
  // The first due tick has just run; the next one comes 300 ms after it.
  ASSERT_EQ(playfield.At(0, 14), RedHalf);

  // One millisecond short of the next tick.
  AdvanceTestClock(299);
  SettleTick();

  EXPECT_EQ(playfield.settling, 1);
  EXPECT_FALSE(PassRan());
}

TEST_F(SettleTest, TickAtRestRunsExactlyOnePass) {
  SetBoard(playfield, {"..Y.....", "..R.....", "..R.....", "..R.....", "..R....."});
  StartClock();

  // Nothing is loose, so the tick runs a pass: the four reds clear for 4, and settling stays 1 for
  // the half left hanging above them.
  SettleTick();

  EXPECT_EQ(BoardText(playfield, 5),
            BoardPicture({"..Y.....", "........", "........", "........", "........"}))
      << "the half above falls only at the next tick";
  EXPECT_EQ(playfield.chainTotal, 4);
  EXPECT_EQ(playfield.settling, 1);
  EXPECT_EQ(TakeSounds(), Rows{"clear"});
}

// Two runs of four in successive passes of one resolution reach 8 and send 2.
TEST_F(SettleTest, ChainAcrossTwoPassesSendsAnAttack) {
  // With no attack waiting, the pass that ends the resolution spawns at column 4, which stops the
  // loop.
  playfield.attackQueue.clear();
  SetBoard(playfield, {"...R....", "...b....", "...b....", "...b....", "...b....", "rrr....."});
  StartClock();

  int ticks = 0;
  // The 20-tick cap ends the loop if the spawn never comes.
  while (playfield.pieceColumn != 4 && ticks < 20) {
    SettleTick();
    AdvanceTestClock(300);
    ++ticks;
  }

  // Pass (four blue), five ticks of falling, pass (four red), the final pass.
  EXPECT_EQ(ticks, 8);
  EXPECT_EQ(BoardText(playfield, 6),
            BoardPicture({"........", "........", "........", "........", "........", "........"}));
  // Four blue viruses clear in the first pass and three red ones in the second.
  EXPECT_EQ(playfield.virusesLeft, 18 - 7);
  EXPECT_EQ(TakeSounds(), (Rows{"clear", "clear", "attack"}));
  EXPECT_EQ(TakeSent(), Rows{"attack 2"});
  EXPECT_EQ(playfield.chainTotal, 0);
}

}  // namespace
}  // namespace medivox
