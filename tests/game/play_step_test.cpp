#include <gtest/gtest.h>

#include "game/attack_queue.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

class PlayStepTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // A capsule in play at the top of an otherwise empty board.
    playfield.virusesLeft = 18;
    playfield.At(4, 0) = RedHalf;
    playfield.At(4, 1) = BlueHalf;
    playfield.pieceColumn = 4;
    playfield.pieceRow = 1;
    playfield.pieceOrientation = Vertical;
  }

  static void StepAt(std::uint32_t afterStart) {
    SetTestClock(StartTime + afterStart);
    PlayStep();
  }
};

// Attack keys: one shared stamp, set at the first step; more than 100 ms apart.
struct AttackKeyCase {
  const char* name;
  std::vector<int> keys;
  std::vector<std::uint32_t> steps;  // ms after the first step
  Rows sent;
};
void PrintTo(const AttackKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class AttackKeyTest : public PlayStepTest, public ::testing::WithParamInterface<AttackKeyCase> {};

TEST_P(AttackKeyTest, SendsAttacksAtWill) {
  const AttackKeyCase& c = GetParam();
  const Rows board = BoardPicture(playfield);
  for (int key : c.keys) Hold(key);

  for (std::uint32_t at : c.steps) StepAt(at);

  EXPECT_EQ(TakeSent(), c.sent);
  EXPECT_EQ(TakeSounds(), Rows{}) << "nothing is played";
  EXPECT_EQ(playfield.attackQueue, AttackQueue{}) << "nothing happens on the local board";
  EXPECT_EQ(BoardPicture(playfield), board);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttackKeyTest,
    ::testing::Values(
        AttackKeyCase{"PWithinTheFirst100ms", {KeyP}, {0, 50, 100}, {}},
        AttackKeyCase{"PAfter100ms", {KeyP}, {0, 101}, {"attack 2"}},
        AttackKeyCase{"OAfter100ms", {KeyO}, {0, 101}, {"attack 3"}},
        AttackKeyCase{
            "BothHeldSendOnlyTwos", {KeyP, KeyO}, {0, 101, 202}, {"attack 2", "attack 2"}},
        AttackKeyCase{"HeldKeyRepeats", {KeyP}, {0, 101, 150, 201, 202}, {"attack 2", "attack 2"}}),
    CaseName{});

TEST_F(PlayStepTest, AttackKeyAcrossTheClockWrap) {
  SetTestClock(0xFFFFFFC0u);
  PlayStep();
  Hold(KeyO);
  SetTestClock(0x00000025u);  // 101 ms later
  PlayStep();
  EXPECT_EQ(TakeSent(), Rows{"attack 3"});
}

TEST_F(PlayStepTest, AnimationAdvancesAfterMoreThan150ms) {
  const std::pair<std::uint32_t, int> steps[] = {{0, 0},   {150, 0}, {151, 1},
                                                 {301, 1}, {302, 2}, {453, 0}};
  for (const auto& [at, frame] : steps) {
    StepAt(at);
    EXPECT_EQ(AnimFrame, frame) << at << " ms";
  }
}

// The local win and loss tests.
struct GameOverCase {
  const char* name;
  std::int32_t virusesLeft;
  std::uint8_t lost;
  Rows sent;
  Rows sounds;
  std::int32_t screen;
};
void PrintTo(const GameOverCase& c, std::ostream* os) {
  *os << c.name;
}

class GameOverTest : public PlayStepTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverTest, TellsTheOpponent) {
  const GameOverCase& c = GetParam();
  playfield.virusesLeft = c.virusesLeft;
  playfield.lost = c.lost;

  PlayStep();

  EXPECT_EQ(TakeSent(), c.sent);
  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(GameScreen, c.screen);
  EXPECT_EQ(TakeDebugOutput(), Rows{}) << "the debug lines are for the opponent's news";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameOverTest,
    ::testing::Values(
        GameOverCase{"Neither", 3, 0, {}, {}, Playing},
        GameOverCase{"Win", 0, 0, {"game over 1"}, {"win"}, Won},
        GameOverCase{"Loss", 3, 1, {"game over 0"}, {"lose"}, Lost},
        GameOverCase{
            "WinAndLossTogether", 0, 1, {"game over 1", "game over 0"}, {"win", "lose"}, Lost}),
    CaseName{});

// What a message from the opponent does, received and drained in one step.
struct DrainCase {
  const char* name;
  MatchMessage message;
  AttackQueue attacks;
  Rows debug;
  Rows sounds;
  std::int32_t screen;
};
void PrintTo(const DrainCase& c, std::ostream* os) {
  *os << c.name;
}

class DrainTest : public PlayStepTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(DrainTest, ActsOnTheOpponentsMessage) {
  const DrainCase& c = GetParam();
  SendFromPeer(c.message);

  PlayStep();

  EXPECT_EQ(playfield.attackQueue, c.attacks);
  EXPECT_EQ(TakeDebugOutput(), c.debug);
  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(GameScreen, c.screen);
  EXPECT_TRUE(netSession.inboundQueue.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrainTest,
    ::testing::Values(
        DrainCase{"Attack", {KindAttack, 3}, {3}, {}, {}, Playing},
        DrainCase{"AttackOfAnyValue", {KindAttack, 200}, {-56}, {}, {}, Playing},
        DrainCase{"OpponentCleared", {KindGameOver, 1}, {}, {"you lost\n"}, {"lose"}, Lost},
        DrainCase{
            "OpponentClearedAnyNonZero", {KindGameOver, 7}, {}, {"you lost\n"}, {"lose"}, Lost},
        DrainCase{"OpponentLost", {KindGameOver, 0}, {}, {"you win\n"}, {}, Won},
        DrainCase{"UnknownKind", {2, 1}, {}, {}, {}, Playing},
        DrainCase{"KindIsLittleEndian", {16777216, 2}, {}, {}, {}, Playing}),
    CaseName{});

TEST_F(PlayStepTest, OpponentsNewsInTheStepOfALocalWinDecidesTheScreen) {
  playfield.virusesLeft = 0;
  SendFromPeer({KindGameOver, 1});

  PlayStep();

  EXPECT_EQ(TakeSent(), Rows{"game over 1"});
  EXPECT_EQ(TakeSounds(), (Rows{"win", "lose"}));
  EXPECT_EQ(TakeDebugOutput(), Rows{"you lost\n"});
  EXPECT_EQ(GameScreen, Lost);
}

TEST_F(PlayStepTest, AttacksWaitWhileACapsuleIsInPlay) {
  netSession.inboundQueue = {{KindAttack, 2}, {KindAttack, 3}};
  PlayStep();
  EXPECT_EQ(playfield.attackQueue, (AttackQueue{2, 3}));
  EXPECT_EQ(BoardPicture(playfield)[0], "....R...") << "no garbage yet";
}

// A flood of attacks must not take the board away for hours: past the bound they are dropped,
// the oldest kept, with one debug line for the step; other news still counts.
TEST_F(PlayStepTest, AttacksPastTheBoundAreDropped) {
  playfield.attackQueue = {3};
  for (std::size_t i = 0; i < MaxPendingAttacks + 8; ++i) {
    netSession.inboundQueue.push_back({KindAttack, 2});
  }
  netSession.inboundQueue.push_back({KindGameOver, 0});

  PlayStep();

  ASSERT_EQ(playfield.attackQueue.size(), MaxPendingAttacks);
  EXPECT_EQ(playfield.attackQueue.front(), 3);
  EXPECT_EQ(TakeDebugOutput(), (Rows{"you win\n", "attacks dropped: 9, 32 waiting\n"}));
  EXPECT_EQ(GameScreen, Won);

  GameScreen = Playing;
  SendFromPeer({KindAttack, 3});
  PlayStep();
  EXPECT_EQ(playfield.attackQueue.size(), MaxPendingAttacks);
  EXPECT_EQ(TakeDebugOutput(), (Rows{"attacks dropped: 1, 32 waiting\n"}));
}

// Each bad entry is dropped and starts a settling as before, but only the match's first one
// raises the box (which stops the game until it is dismissed); the rest go to debug output.
TEST_F(PlayStepTest, BadAttackShowsOneBoxAMatch) {
  const auto dropAll = [](AttackQueue attacks) {
    playfield.cells.fill(0);
    playfield.virusesLeft = 18;
    playfield.pieceColumn = NoCapsule;
    playfield.attackQueue = std::move(attacks);
    int settlings = 0;
    for (int step = 0; step < 400 && !playfield.attackQueue.empty(); ++step) {
      const std::size_t before = playfield.attackQueue.size();
      PlayStep();
      if (playfield.attackQueue.size() < before && playfield.settling == 1) ++settlings;
      AdvanceTestClock(50);
    }
    EXPECT_TRUE(playfield.attackQueue.empty());
    return settlings;
  };
  EXPECT_EQ(dropAll({5, 2, 0, -7}), 4);
  EXPECT_EQ(TakeShownErrors(), Rows{"Bad Attack"});
  EXPECT_EQ(TakeDebugOutput(), (Rows{"Bad Attack (0)\n", "Bad Attack (-7)\n"}));

  // The next match starts from the program's state: its first bad attack shows the box.
  ResetGameStateKeepingGenerator();
  GameScreen = Playing;
  SetTestClock(StartTime);
  dropAll({9});
  EXPECT_EQ(TakeShownErrors(), Rows{"Bad Attack"});
}

// The garbage drop: row 0, colours from the clock read for each half.
struct GarbageCase {
  const char* name;
  std::int8_t entry;
  std::uint32_t clock;
  Rows errors;
  std::string rowZero;
};
void PrintTo(const GarbageCase& c, std::ostream* os) {
  *os << c.name;
}

class GarbageTest : public PlayStepTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageTest, DropsIntoTheTopRow) {
  const GarbageCase& c = GetParam();
  // No capsule in play; whatever is in row 0 is replaced without a test.
  playfield.cells.fill(0);
  for (int column = 0; column < BoardColumns; ++column) playfield.At(column, 0) = YellowHalf;
  playfield.pieceColumn = NoCapsule;
  playfield.attackQueue = {c.entry, 2};
  SetTestClock(c.clock);

  PlayStep();

  EXPECT_EQ(BoardPicture(playfield)[0], c.rowZero);
  EXPECT_EQ(LinkPicture(playfield)[0], "........") << "garbage halves carry no links";
  EXPECT_EQ(TakeShownErrors(), c.errors);
  EXPECT_EQ(playfield.attackQueue, AttackQueue{2}) << "the entry is removed in every case";
  EXPECT_EQ(playfield.settling, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, GarbageTest,
                         ::testing::Values(GarbageCase{"TwoRed", 2, 3000, {}, "YYRYYRYY"},
                                           GarbageCase{"TwoBlue", 2, 3001, {}, "YYBYYBYY"},
                                           GarbageCase{"ThreeYellow", 3, 3002, {}, "YYYYYYYY"},
                                           GarbageCase{"ThreeRed", 3, 0xFFFFFFFFu, {}, "YYRYRYRY"},
                                           GarbageCase{"Five", 5, 3000, {"Bad Attack"}, "YYYYYYYY"},
                                           GarbageCase{"Zero", 0, 3000, {"Bad Attack"}, "YYYYYYYY"},
                                           GarbageCase{
                                               "Negative", -2, 3000, {"Bad Attack"}, "YYYYYYYY"}),
                         CaseName{});

// Two attacks received while a capsule falls: two drops of their own after it
// has landed, each settled and matched before the next, then the next capsule.
TEST_F(PlayStepTest, TwoAttacksDropOneAfterTheOther) {
  SetBoard(playfield, {"R.......", "B......."});
  playfield.pieceColumn = 0;
  playfield.pieceRow = 14;
  SendFromPeer({KindAttack, 2});
  SendFromPeer({KindAttack, 3});

  Rows events;
  std::size_t attacks = 0;
  std::int32_t column = playfield.pieceColumn;
  for (int step = 0; step < 200 && events.size() < 4; ++step) {
    PlayStep();
    if (playfield.attackQueue.size() > attacks) {
      events.push_back("received " + std::to_string(playfield.attackQueue.size()));
    } else if (playfield.attackQueue.size() < attacks) {
      events.push_back("garbage " + BoardPicture(playfield)[0]);
    }
    attacks = playfield.attackQueue.size();
    if (playfield.pieceColumn != column) {
      events.push_back(playfield.pieceColumn == NoCapsule ? "landed" : "spawned");
    }
    column = playfield.pieceColumn;
    AdvanceTestClock(51);  // the clock stays 1 modulo 3: blue garbage
  }

  EXPECT_EQ(events, (Rows{"received 2", "landed", "garbage ..B..B..", "garbage ..B.B.B."}));
  for (int step = 0; step < 100 && playfield.pieceColumn == NoCapsule; ++step) {
    PlayStep();
    AdvanceTestClock(51);
  }
  EXPECT_EQ(playfield.pieceColumn, 4) << "the next capsule spawns once both have settled";
  EXPECT_EQ(BoardText(playfield, 2), BoardPicture({"R.B.....", "B.B.BBB."}));
}

// The drain comes before the board: an attack drained in the step of the final
// match pass takes the place of the spawn; one drained after the spawn waits.
TEST_F(PlayStepTest, AttackDrainedWithTheFinalPassStopsTheSpawn) {
  SetBoard(playfield, {"r......."});
  playfield.pieceColumn = NoCapsule;
  playfield.settling = 1;
  PlayStep();  // starts the settling clock
  AdvanceTestClock(300);

  SendFromPeer({KindAttack, 2});
  PlayStep();
  EXPECT_EQ(playfield.pieceColumn, NoCapsule);
  EXPECT_EQ(BoardPicture(playfield)[0], "........");

  PlayStep();
  EXPECT_EQ(BoardPicture(playfield)[0], "..B..B..") << "its garbage drops in the next step";
}

TEST_F(PlayStepTest, AttackDrainedAfterTheSpawnWaitsForTheLanding) {
  SetBoard(playfield, {"r......."});
  playfield.pieceColumn = NoCapsule;
  playfield.settling = 1;
  PlayStep();
  AdvanceTestClock(300);
  PlayStep();
  ASSERT_EQ(playfield.pieceColumn, 4) << "the final pass spawned";

  SendFromPeer({KindAttack, 2});
  PlayStep();

  EXPECT_EQ(playfield.attackQueue, AttackQueue{2});
  EXPECT_EQ(playfield.pieceColumn, 4);
  EXPECT_EQ(playfield.settling, 0);
}

// A spawn from a match pass inside the settling tick is steered in that step.
TEST_F(PlayStepTest, CapsuleSpawnedBySettlingIsSteeredInTheSameStep) {
  SetBoard(playfield, {"r......."});
  playfield.pieceColumn = NoCapsule;
  playfield.settling = 1;
  PlayStep();
  AdvanceTestClock(300);
  Hold(KeyRight);

  PlayStep();

  EXPECT_EQ(playfield.pieceColumn, 5);
}

// Garbage in column 4 that cannot fall occupies the spawn cell: the next spawn loses.
TEST_F(PlayStepTest, GarbageStuckInTheSpawnCellLosesTheGame) {
  SetBoard(playfield, AtTheBottom({}));
  for (int row = 1; row < BoardRows; ++row) playfield.At(4, row) = row % 2 ? RedVirus : BlueVirus;
  playfield.pieceColumn = NoCapsule;
  playfield.attackQueue = {3};

  for (int step = 0; step < 100 && GameScreen == Playing; ++step) {
    PlayStep();
    AdvanceTestClock(100);
  }

  EXPECT_EQ(GameScreen, Lost);
  EXPECT_EQ(TakeSent(), Rows{"game over 0"});
  EXPECT_EQ(TakeSounds(), Rows{"lose"});
}

}  // namespace
}  // namespace medivox
