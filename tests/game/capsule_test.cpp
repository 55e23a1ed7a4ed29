/*
 * Tests how SteerCapsule turns and moves the falling capsule, and how DropCapsule moves it down,
 * lands it and links its halves. Most suites are tables: a case draws the lowest rows with
 * SetBoard, points the piece fields at those cells, holds keys, steps the rules and compares the
 * bottom rows as text. The per-key latches in ruleState set the pace of held keys. A key that acts
 * stays latched until it is seen up; a refused key stays fresh and acts at the first step it can.
 * Drop timing runs on the test clock, one row every 750 ms.
 */
#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

class CapsuleTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    playfield.virusesLeft = 18;
  }

  // The capsule's cells must already be on the board.
  static void PlaceCapsule(int column, int row, int orientation) {
    // The column and row are those of the lower-left half: a vertical capsule at row 14 fills rows
    // 13 and 14, and a horizontal one at column 2 fills columns 2 and 3.
    playfield.pieceColumn = column;
    playfield.pieceRow = row;
    playfield.pieceOrientation = orientation;
  }
  // Holds the key for exactly one steering step and then lets it up, so presses of different keys
  // in a row never overlap.
  static void Press(int key) {
    Hold(key);
    SteerCapsule();
    Release(key);
  }
};

// One key on a capsule resting in the bottom two rows (pieceRow 14).
struct SteerCase {
  const char* name;
  int key;
  int orientation;
  int column;
  Rows before;
  Rows after;  // empty: refused, the board stays as it was
  // Read only when the key acts; refused cases leave them at -1.
  int columnAfter = -1;
  int orientationAfter = -1;
};
// Gives gtest the case name to print instead of the struct's bytes.
void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << c.name;
}

class SteerActionTest : public CapsuleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerActionTest, ActsOrRefuses) {
  const SteerCase& c = GetParam();
  SetBoard(playfield, c.before);
  PlaceCapsule(c.column, 14, c.orientation);
  const bool refused = c.after.empty();

  Hold(c.key);
  SteerCapsule();

  // The expected pictures carry no link rows, so the halves must stay unlinked while the capsule
  // is in play.
  EXPECT_EQ(BoardText(playfield, 2), BoardPicture(refused ? c.before : c.after));
  EXPECT_EQ(playfield.pieceColumn, refused ? c.column : c.columnAfter);
  EXPECT_EQ(playfield.pieceOrientation, refused ? c.orientation : c.orientationAfter);
  EXPECT_EQ(playfield.pieceRow, 14) << "no action moves the capsule up or down";
  // The sum checks that exactly one latch is set when the key acts and none when it is refused.
  int latched = 0;
  for (std::uint8_t latch : ruleState.keyLatches) latched += latch;
  EXPECT_EQ(latched, refused ? 0 : 1) << "a refused key stays fresh";
}

// Short aliases keep each table row on one line.
constexpr int H = Horizontal;
constexpr int V = Vertical;

// Worked case FHorizontal: R at (2,14) and B at (3,14) turn so that B stands on R in column 2,
// which takes only the new cell (2,13). A vertical capsule in column 7 has no column to its right,
// so either turn shifts it to column 6 (the wall kick). The kick needs (6,14) free; a virus there
// refuses the turn. Turning a vertical capsule, F puts the top half on the left and G puts it on
// the right.
INSTANTIATE_TEST_SUITE_P(
    Table, SteerActionTest,
    ::testing::Values(
        // F: a quarter turn counterclockwise. Only the newly taken cell must be free.
        SteerCase{
            "FHorizontal", KeyF, H, 2, {"...b....", "..RB...."}, {"..Bb....", "..R....."}, 2, V},
        SteerCase{"FHorizontalBlockedAbove", KeyF, H, 2, {"..b.....", "..RB...."}, {}},
        SteerCase{
            "FVertical", KeyF, V, 2, {"..Rb....", "..B....."}, {"...b....", "..RB...."}, 2, H},
        SteerCase{"FVerticalBlockedRight", KeyF, V, 2, {"..R.....", "..Bb...."}, {}},
        SteerCase{"FVerticalKicksOffTheRightWall",
                  KeyF,
                  V,
                  7,
                  {".......R", ".......B"},
                  {"........", "......RB"},
                  6,
                  H},
        SteerCase{"FVerticalWallKickBlocked", KeyF, V, 7, {".......R", "......bB"}, {}},
        // G: a quarter turn clockwise.
        SteerCase{
            "GHorizontal", KeyG, H, 2, {"...b....", "..RB...."}, {"..Rb....", "..B....."}, 2, V},
        SteerCase{"GHorizontalBlockedAbove", KeyG, H, 2, {"..b.....", "..RB...."}, {}},
        SteerCase{
            "GVertical", KeyG, V, 2, {"..Rb....", "..B....."}, {"...b....", "..BR...."}, 2, H},
        SteerCase{"GVerticalBlockedRight", KeyG, V, 2, {"..R.....", "..Bb...."}, {}},
        SteerCase{"GVerticalKicksOffTheRightWall",
                  KeyG,
                  V,
                  7,
                  {".......R", ".......B"},
                  {"........", "......BR"},
                  6,
                  H},
        SteerCase{"GVerticalWallKickBlocked", KeyG, V, 7, {".......R", "......bB"}, {}},
        // Left.
        SteerCase{"LeftHorizontal",
                  KeyLeft,
                  H,
                  2,
                  {"........", "..RB...."},
                  {"........", ".RB....."},
                  1,
                  H},
        SteerCase{"LeftHorizontalAtTheWall", KeyLeft, H, 0, {"........", "RB......"}, {}},
        SteerCase{"LeftHorizontalBlocked", KeyLeft, H, 2, {"........", ".bRB...."}, {}},
        SteerCase{"LeftVertical",
                  KeyLeft,
                  V,
                  2,
                  {"..R.....", "..B....."},
                  {".R......", ".B......"},
                  1,
                  V},
        SteerCase{"LeftVerticalAtTheWall", KeyLeft, V, 0, {"R.......", "B......."}, {}},
        SteerCase{"LeftVerticalBlockedAbove", KeyLeft, V, 2, {".bR.....", "..B....."}, {}},
        SteerCase{"LeftVerticalBlockedBelow", KeyLeft, V, 2, {"..R.....", ".bB....."}, {}},
        // Right.
        SteerCase{"RightHorizontal",
                  KeyRight,
                  H,
                  2,
                  {"........", "..RB...."},
                  {"........", "...RB..."},
                  3,
                  H},
        SteerCase{"RightHorizontalAtTheWall", KeyRight, H, 6, {"........", "......RB"}, {}},
        SteerCase{"RightHorizontalBlocked", KeyRight, H, 2, {"........", "..RBb..."}, {}},
        SteerCase{"RightVertical",
                  KeyRight,
                  V,
                  2,
                  {"..R.....", "..B....."},
                  {"...R....", "...B...."},
                  3,
                  V},
        SteerCase{"RightVerticalAtTheWall", KeyRight, V, 7, {".......R", ".......B"}, {}},
        SteerCase{"RightVerticalBlockedAbove", KeyRight, V, 2, {"..Rb....", "..B....."}, {}},
        SteerCase{"RightVerticalBlockedBelow", KeyRight, V, 2, {"..R.....", "..Bb...."}, {}}),
    CaseName{});

// F and G pressed in the same step: the second turn undoes the first, except
// that a wall kick is not undone.
struct TurnBackCase {
  const char* name;
  int orientation;
  int column;
  Rows before;
  Rows after;
  int columnAfter;
  int orientationAfter;
};
void PrintTo(const TurnBackCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnBackTest : public CapsuleTest, public ::testing::WithParamInterface<TurnBackCase> {};

TEST_P(TurnBackTest, FAndGInOneStep) {
  const TurnBackCase& c = GetParam();
  SetBoard(playfield, c.before);
  PlaceCapsule(c.column, 14, c.orientation);
  // Both keys are held before the one steering step, so both turns are applied within that single
  // SteerCapsule call.
  Hold(KeyF);
  Hold(KeyG);

  SteerCapsule();

  EXPECT_EQ(BoardText(playfield, 2), BoardPicture(c.after));
  EXPECT_EQ(playfield.pieceColumn, c.columnAfter);
  EXPECT_EQ(playfield.pieceOrientation, c.orientationAfter);
}

// VerticalAtTheRightWall: F kicks the capsule to column 6, lying down, and G stands it up there
// again, so it ends one column left. In WallKickThenGRefused, the virus at (6,13) blocks G's turn
// back, leaving the capsule horizontal at column 6.
INSTANTIATE_TEST_SUITE_P(
    Table, TurnBackTest,
    ::testing::Values(
        TurnBackCase{"Vertical", V, 2, {"..R.....", "..B....."}, {"..R.....", "..B....."}, 2, V},
        TurnBackCase{"Horizontal", H, 2, {"........", "..RB...."}, {"........", "..RB...."}, 2, H},
        TurnBackCase{"VerticalAtTheRightWall",
                     V,
                     7,
                     {".......R", ".......B"},
                     {"......R.", "......B."},
                     6,
                     V},
        TurnBackCase{"WallKickThenGRefused",
                     V,
                     7,
                     {"......bR", ".......B"},
                     {"......b.", "......RB"},
                     6,
                     H}),
    CaseName{});

TEST_F(CapsuleTest, HeldKeyActsOncePerPress) {
  SetBoard(playfield, {"....R...", "....B..."});
  PlaceCapsule(4, 14, Vertical);

  Hold(KeyLeft);
  // Three steps with Left held move the capsule only once, because the first step latches the key.
  for (int step = 0; step < 3; ++step) SteerCapsule();
  EXPECT_EQ(playfield.pieceColumn, 3);

  Release(KeyLeft);
  // This step with Left up lets SteerCapsule see the release; the following Press finds the key
  // fresh and moves the capsule to column 2.
  SteerCapsule();
  Press(KeyLeft);
  EXPECT_EQ(playfield.pieceColumn, 2);
}

// The capsule falls past a wall on its left; Left, held all the way, acts at the
// first step its cells are free and then never again.
TEST_F(CapsuleTest, RefusedKeyActsAtTheFirstStepItCan) {
  // A virus wall in column 3, rows 0 to 4, stands beside a vertical capsule in column 4, rows 0
  // and 1.
  for (int row = 0; row <= 4; ++row) playfield.At(3, row) = RedVirus;
  playfield.At(4, 0) = BlueHalf;
  playfield.At(4, 1) = YellowHalf;
  PlaceCapsule(4, 1, Vertical);
  Hold(KeyLeft);
  DropCapsule();  // starts the drop clock

  std::vector<int> columns;
  // Each pass steers at the current row and records the column, then 750 ms brings the next row;
  // rows 1 to 8 give eight entries.
  while (playfield.pieceRow < 9) {
    SteerCapsule();
    columns.push_back(playfield.pieceColumn);
    AdvanceTestClock(750);
    DropCapsule();
  }

  // Rows 1 to 5 are refused (the wall reaches row 4); at row 6 it moves.
  EXPECT_EQ(columns, (std::vector<int>{4, 4, 4, 4, 4, 3, 3, 3}));
}

TEST_F(CapsuleTest, NoCapsuleLeavesTheLatchesAlone) {
  // As if Left had acted on an earlier capsule.
  ruleState.keyLatches[SteerLeft] = 1;
  playfield.pieceColumn = NoCapsule;
  SteerCapsule();  // Left is up, yet the latch survives
  EXPECT_EQ(ruleState.keyLatches[SteerLeft], 1);

  SetBoard(playfield, {"....R...", "....B..."});
  PlaceCapsule(4, 14, Vertical);
  Hold(KeyLeft);
  // The inherited latch keeps this first Left from acting, because the only step that saw Left up
  // had no capsule.
  SteerCapsule();
  EXPECT_EQ(playfield.pieceColumn, 4) << "pressed before the capsule came: not fresh";
}

// A key held while the capsule lands and the next one spawns does not act on the
// new capsule, unless it was being refused.
struct HeldAcrossSpawnCase {
  const char* name;
  int column;
  int columnBeforeLanding;
  int newCapsuleColumn;
};
void PrintTo(const HeldAcrossSpawnCase& c, std::ostream* os) {
  *os << c.name;
}

class HeldAcrossSpawnTest : public CapsuleTest,
                            public ::testing::WithParamInterface<HeldAcrossSpawnCase> {};

// KeyThatActed moves the capsule from column 2 to 1, and the key stays latched across the spawn.
// KeyThatWasRefused is refused at the left wall, stays fresh, and moves the new capsule from 4 to
// 3.
TEST_P(HeldAcrossSpawnTest, LatchCarriesOver) {
  const HeldAcrossSpawnCase& c = GetParam();
  playfield.At(c.column, 13) = RedHalf;
  playfield.At(c.column, 14) = BlueHalf;
  PlaceCapsule(c.column, 14, Vertical);
  // Starts the drop clock with the capsule already on the bottom row.
  DropCapsule();
  Hold(KeyLeft);
  SteerCapsule();
  ASSERT_EQ(playfield.pieceColumn, c.columnBeforeLanding);

  AdvanceTestClock(750);
  DropCapsule();
  ASSERT_EQ(playfield.pieceColumn, 4) << "landed, and the next capsule spawned";
  SteerCapsule();

  EXPECT_EQ(playfield.pieceColumn, c.newCapsuleColumn);
}

INSTANTIATE_TEST_SUITE_P(Table, HeldAcrossSpawnTest,
                         ::testing::Values(HeldAcrossSpawnCase{"KeyThatActed", 2, 1, 4},
                                           HeldAcrossSpawnCase{"KeyThatWasRefused", 0, 0, 3}),
                         CaseName{});

// Drop: the first call with a capsule starts the clock; a row every 750 ms.
struct DropTimingCase {
  const char* name;
  std::uint32_t start;
};
void PrintTo(const DropTimingCase& c, std::ostream* os) {
  *os << c.name;
}

class DropTimingTest : public CapsuleTest, public ::testing::WithParamInterface<DropTimingCase> {};

TEST_P(DropTimingTest, OneRowEvery750ms) {
  const std::uint32_t start = GetParam().start;
  // If this no-capsule call 5000 ms before the start had started the clock, the first call with a
  // capsule would drop a row at once.
  SetTestClock(start - 5000);
  playfield.pieceColumn = NoCapsule;
  DropCapsule();  // no capsule: the clock does not start here
  playfield.At(4, 0) = RedHalf;
  playfield.At(4, 1) = BlueHalf;
  PlaceCapsule(4, 1, Vertical);

  // Each drop resets the stamp to the time of that call, not to the old stamp plus 750. So after
  // the drop at 2300, 3049 is too early and 3050 is due.
  const std::pair<std::uint32_t, int> calls[] = {{0, 1},    {749, 1},  {750, 2},  {1499, 2},
                                                 {1500, 3}, {2300, 4}, {3049, 4}, {3050, 5}};
  for (const auto& [after, row] : calls) {
    SetTestClock(start + after);
    DropCapsule();
    EXPECT_EQ(playfield.pieceRow, row) << after << " ms after the first call";
  }
  // Rows 4 to 14.
  EXPECT_EQ(BoardText(playfield, 11),
            BoardPicture({"....R...", "....B...", "........", "........", "........", "........",
                          "........", "........", "........", "........", "........"}));
}

// 0xFFFFFE00 plus 3050 passes zero, yet the same rows are expected, so elapsed time is counted
// across the 32-bit wrap.
INSTANTIATE_TEST_SUITE_P(Clock, DropTimingTest,
                         ::testing::Values(DropTimingCase{"Anywhere", RulesTest::StartTime},
                                           DropTimingCase{"AcrossTheWrap", 0xFFFFFE00u}),
                         CaseName{});

// Held Down takes 100 ms off the stamp per call: with the clock standing still,
// a row every eighth call.
TEST_F(CapsuleTest, DownSpeedsTheDropPerCall) {
  playfield.At(4, 0) = RedHalf;
  playfield.At(4, 1) = BlueHalf;
  PlaceCapsule(4, 1, Vertical);
  Hold(KeyDown);

  std::vector<int> callsPerRow;
  int calls = 0;
  // The clock never moves, so only Down's 100 ms per call counts. The eighth call brings the total
  // to 800, the first total of at least 750, and the count starts over after each row. The loop
  // stops at row 4, after three rows, or after 100 calls.
  for (int call = 0; call < 100 && playfield.pieceRow < 4; ++call) {
    const int row = playfield.pieceRow;
    DropCapsule();
    ++calls;
    if (playfield.pieceRow != row) {
      callsPerRow.push_back(calls);
      calls = 0;
    }
  }
  EXPECT_EQ(callsPerRow, (std::vector<int>{8, 8, 8}));
}

// Landing at a drop tick: horizontal halves are linked, vertical ones are not.
struct LandingCase {
  const char* name;
  int orientation;
  int column;
  int row;
  Rows before;
  Rows links;  // after landing
};
void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << c.name;
}

class LandingTest : public CapsuleTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, LandsAtTheNextTick) {
  const LandingCase& c = GetParam();
  SetBoard(playfield, c.before);
  PlaceCapsule(c.column, c.row, c.orientation);
  // Starts the clock; 749 ms later the capsule is still in play even though it cannot fall.
  DropCapsule();
  AdvanceTestClock(749);
  DropCapsule();
  ASSERT_EQ(playfield.pieceColumn, c.column) << "still in play until the tick";

  // At the 750th ms comes the tick at which the capsule, still unable to fall, lands in place.
  AdvanceTestClock(1);
  DropCapsule();

  // The link rows are bottom-aligned under the board rows: a landed horizontal pair reads '><',
  // while a vertical pair stays '..'.
  EXPECT_EQ(BoardText(playfield, 3), BoardPicture(c.before, c.links)) << "landed where it was";
  EXPECT_EQ(playfield.pieceColumn, 4) << "the match pass ran and spawned the next capsule";
  EXPECT_EQ(playfield.pieceRow, 1);
}

// The two horizontal cases show that one supported half is enough to land the pair.
INSTANTIATE_TEST_SUITE_P(
    Table, LandingTest,
    ::testing::Values(
        LandingCase{"HorizontalOnItsLeftHalf",
                    H,
                    2,
                    13,
                    {"........", "..RB....", "..b....."},
                    {"..><....", "........"}},
        LandingCase{"HorizontalOnItsRightHalf",
                    H,
                    2,
                    13,
                    {"........", "..RB....", "...b...."},
                    {"..><....", "........"}},
        LandingCase{"HorizontalOnTheBottomRow",
                    H,
                    5,
                    14,
                    {"........", "........", ".....YR."},
                    {".....><."}},
        LandingCase{"Vertical", V, 2, 13, {"..R.....", "..B.....", "..b....."}, {}},
        LandingCase{"VerticalOnTheBottomRow", V, 7, 14, {"........", ".......Y", ".......Y"}, {}}),
    CaseName{});

// At rest but not yet landed, the capsule may still be moved over a gap: it then
// falls on at the tick instead of landing.
TEST_F(CapsuleTest, MovedOffItsRestBeforeTheTickFallsOn) {
  // A vertical capsule in column 2, rows 11 and 12, rests on the virus at (2,13), with row 14
  // empty.
  SetBoard(playfield, {"..R.....", "..B.....", "..b.....", "........"});
  PlaceCapsule(2, 12, Vertical);
  DropCapsule();
  // Right moves the capsule over the empty column 3 before the tick, so the tick drops it to row
  // 13.
  Press(KeyRight);
  AdvanceTestClock(750);

  DropCapsule();

  EXPECT_EQ(BoardText(playfield, 4),
            BoardPicture({"........", "...R....", "..bB....", "........"}));
  EXPECT_EQ(playfield.pieceRow, 13);
}

// Left, Right and the drop report an orientation that cannot be; the turns refuse.
TEST_F(CapsuleTest, ImpossibleOrientationIsReported) {
  const Rows board = {"..R.....", "..B....."};
  SetBoard(playfield, board);
  PlaceCapsule(2, 14, 2);

  for (int key : {KeyF, KeyG, KeyLeft, KeyRight}) Press(key);
  // Only the call at the tick checks the orientation; the first drop call just starts the clock.
  // So the three reports come from Left, Right and the tick, and none from F or G.
  DropCapsule();
  AdvanceTestClock(750);
  DropCapsule();

  EXPECT_EQ(TakeShownErrors(),
            (Rows{"bad case statement", "bad case statement", "bad case statement"}));
  // The capsule neither moves nor lands: the board and the column stay as placed.
  EXPECT_EQ(BoardText(playfield, 2), BoardPicture(board));
  EXPECT_EQ(playfield.pieceColumn, 2);
}

}  // namespace
}  // namespace medivox
