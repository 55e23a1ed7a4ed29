/*
 * Tests that starting a game fills the board with viruses and a first capsule, and that spawning
 * places the preview halves in column 4 and draws the next pair. Every board and generator state
 * checked here follows from the draws the shared generator makes, so each test begins from a reset
 * program state.
 */
#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "tests/game/board_support.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

class SetupTest : public ::testing::Test {
 protected:
  // Resets before each test, so the fixed boards and generator states below do not depend on draws
  // made by earlier tests.
  void SetUp() override { test::ResetProgramState(); }
};

TEST_F(SetupTest, FreshGameHoldsEighteenVirusesAndACapsule) {
  SetupGame();
  int viruses = 0;
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = 0; r < BoardRows; ++r) {
      const Cell cell = playfield.At(c, r);
      // Only the low byte of a cell may be set after setup, on every cell.
      EXPECT_EQ(cell & 0xFF00, 0) << c << "," << r;
      // Column 4, rows 0 and 1, is the spawn position, where the first capsule's two halves sit.
      if (c == 4 && r <= 1) {
        EXPECT_TRUE(IsCapsuleHalf(cell));
      } else if (IsVirus(cell)) {
        // Viruses are only placed from row 9 down.
        EXPECT_GE(r, 9);
        ++viruses;
      } else {
        EXPECT_EQ(cell, 0) << c << "," << r;
      }
    }
  }
  EXPECT_EQ(viruses, 18);
  EXPECT_EQ(playfield.virusesLeft, 18);
  EXPECT_EQ(playfield.pieceColumn, 4);
  EXPECT_EQ(playfield.pieceRow, 1);
  EXPECT_EQ(playfield.pieceOrientation, Vertical);
}

// Worked out independently of the game's code, from the generator's rule.
TEST_F(SetupTest, BoardFromTheUnseededGenerator) {
  SetupGame();
  const std::vector<std::string> expected = {"....R...", "....B...", "........", "........",
                                             "........", "........", "........", "........",
                                             "........", "...r..b.", "...y....", "...br...",
                                             "bbrb.b..", "..y.ry..", "yb..b.rr"};
  EXPECT_EQ(BoardPicture(playfield), expected);
  EXPECT_EQ(playfield.nextTop, Yellow);
  EXPECT_EQ(playfield.nextBottom, Red);
  // Four placements hit occupied cells: two draws each, no kind draw.
  EXPECT_EQ(randomGenerator.state, 4120522691u);
}

TEST_F(SetupTest, OneDrawBeforeGivesAnotherFixedBoard) {
  (void)rand();  // the music pick
  // The one draw taken beforehand shifts every later draw of the shared generator, so the board,
  // the preview and the final state all differ from the unseeded case.
  SetupGame();
  const std::vector<std::string> expected = {"....Y...", "....B...", "........", "........",
                                             "........", "........", "........", "........",
                                             "........", "...y..ry", "...y.y..", "...ry...",
                                             "..bbryb.", ".ryb..y.", ".b..y..."};
  EXPECT_EQ(BoardPicture(playfield), expected);
  EXPECT_EQ(playfield.nextTop, Blue);
  EXPECT_EQ(playfield.nextBottom, Blue);
  EXPECT_EQ(randomGenerator.state, 1262540228u);
}

struct SpawnCase {
  const char* name;
  Cell atTop;
  Cell atSecond;
  std::uint8_t lost;
};

class SpawnTest : public SetupTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, PlacesThePreviewAndDrawsTwice) {
  const SpawnCase& c = GetParam();
  playfield.At(4, 0) = c.atTop;
  playfield.At(4, 1) = c.atSecond;
  playfield.nextTop = Blue;
  playfield.nextBottom = Yellow;
  playfield.pieceColumn = NoCapsule;
  playfield.pieceOrientation = Horizontal;
  // A copy of the generator predicts the preview: two draws, each taken modulo 3 to give one of
  // three colours, top first and then bottom.
  RandomGenerator expected = randomGenerator;
  const int top = expected.rand() % 3;
  const int bottom = expected.rand() % 3;

  SpawnCapsule();

  // Per the cases, a game is lost only when the top spawn cell holds anything, even bare link
  // bits; a taken second cell does not count.
  EXPECT_EQ(playfield.lost, c.lost);
  EXPECT_EQ(playfield.At(4, 0), BlueHalf);
  EXPECT_EQ(playfield.At(4, 1), YellowHalf);
  EXPECT_EQ(playfield.pieceColumn, 4);
  EXPECT_EQ(playfield.pieceRow, 1);
  EXPECT_EQ(playfield.pieceOrientation, Vertical);
  EXPECT_EQ(playfield.nextTop, top);
  EXPECT_EQ(playfield.nextBottom, bottom);
  // Matching states show that the spawn draws exactly twice.
  EXPECT_EQ(randomGenerator.state, expected.state);
}

// Overwriting one half of a linked pair must clear the link bits of the partner left behind, so it
// is no longer treated as joined.
TEST_F(SetupTest, SpawnOverALinkedHalfUnlinksItsPartner) {
  // Horizontal capsules landed in row 1 across the spawn column, on either side.
  playfield.At(3, 1) = RedHalf | LinkRight;
  playfield.At(4, 1) = BlueHalf | LinkLeft;
  SpawnCapsule();
  EXPECT_EQ(playfield.At(3, 1), RedHalf);

  playfield.At(4, 1) = YellowHalf | LinkRight;
  playfield.At(5, 1) = RedHalf | LinkLeft;
  SpawnCapsule();
  EXPECT_EQ(playfield.At(5, 1), RedHalf);
  EXPECT_EQ(playfield.At(4, 1) & LinkBits, 0);
}

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Cases, SpawnTest,
                         ::testing::Values(SpawnCase{"Empty", 0, 0, 0},
                                           SpawnCase{"OnlySecondTaken", 0, RedVirus, 0},
                                           SpawnCase{"TopTaken", RedHalf | LinkRight, 0, 1},
                                           SpawnCase{"LinkBitsAloneCountAsTaken", LinkLeft, 0, 1}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace medivox
