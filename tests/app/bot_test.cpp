#include <gtest/gtest.h>

#include <cstdio>

#include "app/bot_driver.h"
#include "app/bot_planner.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "platform/test_hooks.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

constexpr std::uint32_t FrameTime = 16;
constexpr int MaxFrames = 200'000;

class BotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgramState();
    RecordReportsForTest(true);
    SetTestClock(1'000'000);
  }
  void TearDown() override {
    test::ResetProgramState();
    RecordReportsForTest(false);
  }

  // A single-player game from the board the seed gives, played by the bot to its end.
  static int PlayOut(BotDriver& bot) {
    bot.TakeKeyboard();
    GameScreen = Playing;
    for (int frame = 0; frame < MaxFrames && GameScreen == Playing; ++frame) {
      bot.Step();
      PlayStep();
      AdvanceTestClock(FrameTime);
    }
    return bot.capsulesPlaced();
  }
};

TEST_F(BotTest, ThePlannerLeavesTheRealBoardAsItWas) {
  SetupGame();
  const Playfield before = playfield;
  const RandomGenerator generator = randomGenerator;
  Placement best;
  ASSERT_TRUE(ChoosePlacement(playfield, PlanOptions{true}, best));
  EXPECT_EQ(playfield.cells, before.cells);
  EXPECT_EQ(playfield.virusesLeft, before.virusesLeft);
  EXPECT_EQ(randomGenerator.state, generator.state) << "thinking draws nothing";
  // Spawned vertical at column 4: every column is reachable on an empty top.
  EXPECT_GE(ReachablePlacements(playfield).size(), 15u);
}

TEST_F(BotTest, APlacementThatCompletesARunClearsItInTheSimulation) {
  SetupGame();
  // Three red viruses in column 0 under an empty column; a red-red capsule on top of them.
  playfield.cells.fill(0);
  for (int r = 12; r < 15; ++r) playfield.At(0, r) = RedVirus;
  playfield.virusesLeft = 3;
  playfield.At(4, 0) = RedHalf;
  playfield.At(4, 1) = RedHalf;
  playfield.pieceColumn = 4;
  playfield.pieceRow = 1;
  playfield.pieceOrientation = Vertical;
  const Outcome outcome = Simulate(playfield, Placement{0, Vertical, Red, Red});
  EXPECT_EQ(outcome.virusesCleared, 3);
  EXPECT_EQ(outcome.after.virusesLeft, 0);
  Placement best;
  ASSERT_TRUE(ChoosePlacement(playfield, PlanOptions{false}, best));
  EXPECT_EQ(best.column, 0);
  EXPECT_EQ(best.orientation, Vertical);
}

// The classic start board and a handful of seeded ones, cleared by the strongest level.
TEST_F(BotTest, TheStrongestLevelClearsSinglePlayerBoards) {
  for (std::uint32_t seed : {0u, 7u, 1234u, 99999u, 31337u}) {
    SCOPED_TRACE(seed);
    test::ResetProgramState();
    SetTestClock(1'000'000);
    if (seed != 0) srand(seed);
    SetupGame();
    BotDriver bot(5, seed + 1);
    const int capsules = PlayOut(bot);
    EXPECT_EQ(GameScreen, Won) << "after " << capsules << " capsules";
    std::printf("board %u: cleared=%d capsules=%d\n", seed, GameScreen == Won ? 1 : 0, capsules);
    RecordProperty("capsules_seed_" + std::to_string(seed), capsules);
  }
}

}  // namespace
}  // namespace medivox
