#include <gtest/gtest.h>

#include <functional>

#include "game/playfield.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

constexpr std::uint32_t FrameTime = 16;
constexpr int MaxSteps = 10'000;

// Single-player games from the program's start: the unseeded generator, the
// clock and the keys injected, one step per frame while the screen is Playing.
class WholeGameTest : public RulesTest {
 protected:
  static void Step() {
    PlayStep();
    AdvanceTestClock(FrameTime);
  }
  // Down in one step, up in the next.
  static void Press(int key) {
    Hold(key);
    Step();
    Release(key);
    Step();
  }
  static void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < MaxSteps && GameScreen == Playing && !done(); ++i) Step();
  }
};

// Nine viruses. The first capsule (red over blue) is turned twice to blue over
// red and taken to column 1: the red half completes the column of red viruses,
// then the blue half falls into the gap in the bottom row and completes it. Two
// runs of four make 8 and send 2. The next capsule (yellow over red) is turned
// twice and taken to column 6, where its yellow half clears the last viruses.
TEST_F(WholeGameTest, ChainThenClearToAWin) {
  SetupGame();
  ASSERT_EQ(BoardPicture(playfield)[0], "....R...");
  ASSERT_EQ(BoardPicture(playfield)[1], "....B...");
  SetBoard(playfield, {"....R...", "....B...", "........", "........", "........", "........",
                       "........", "........", "........", "........", "........", "........",
                       ".r....y.", ".r....y.", "brbb..y."});
  playfield.virusesLeft = 9;

  for (int key : {KeyF, KeyF, KeyLeft, KeyLeft, KeyLeft}) Press(key);
  EXPECT_EQ(BoardPicture(playfield)[0], ".B......");
  EXPECT_EQ(BoardPicture(playfield)[1], ".R......");
  StepUntil([] { return playfield.pieceColumn == NoCapsule; });
  StepUntil([] { return playfield.pieceColumn != NoCapsule; });
  EXPECT_EQ(playfield.virusesLeft, 3);
  for (int key : {KeyF, KeyF, KeyRight, KeyRight}) Press(key);
  StepUntil([] { return false; });

  EXPECT_EQ(GameScreen, Won);
  EXPECT_EQ(TakeSounds(), (Rows{"clear", "clear", "attack", "clear", "win"}));
  EXPECT_EQ(TakeSent(), (Rows{"attack 2", "game over 1"}));
  EXPECT_EQ(TakeDebugOutput(), Rows{});
  EXPECT_EQ(playfield.virusesLeft, 0);
  // The step that declares the win still runs the board: the red half left
  // over from the last capsule has fallen one row.
  EXPECT_EQ(BoardText(playfield, 5),
            BoardPicture({"........", "......R.", "........", "........", "........"}));
}

// The board the unseeded generator sets up, Down held from the start and no
// other key: the capsules pile up in column 4 without ever making a run, until
// one spawns onto the occupied spawn cell.
TEST_F(WholeGameTest, PileUpToALoss) {
  SetupGame();
  Hold(KeyDown);

  StepUntil([] { return false; });

  EXPECT_EQ(GameScreen, Lost);
  EXPECT_EQ(TakeSounds(), Rows{"lose"});
  EXPECT_EQ(TakeSent(), Rows{"game over 0"});
  EXPECT_EQ(playfield.virusesLeft, 18);
  // The seventh capsule (blue over yellow) was placed over the top of the pile.
  EXPECT_EQ(BoardText(playfield),
            BoardPicture({"....B...", "....Y...", "....R...", "....B...", "....B...", "....B...",
                          "....Y...", "....Y...", "....R...", "...rR.b.", "...yB...", "...br...",
                          "bbrb.b..", "..y.ry..", "yb..b.rr"}));
}

}  // namespace
}  // namespace medivox
