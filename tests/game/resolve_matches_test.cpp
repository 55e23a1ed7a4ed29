#include <gtest/gtest.h>

#include <random>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rules.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

constexpr std::int32_t Viruses = 18;

class ResolveMatchesTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    playfield.virusesLeft = Viruses;
    playfield.pieceColumn = 3;
  }
};

// One pass that removes cells: what is left, and what the pass counts.
struct PassCase {
  const char* name;
  Rows before;
  Rows after;
  std::int32_t count;
  std::int32_t virusesRemoved;
  Rows linksBefore = {};
  Rows linksAfter = {};
};
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchPassTest : public ResolveMatchesTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MatchPassTest, RemovesRunsAndCountsMarkingSteps) {
  const PassCase& c = GetParam();
  ASSERT_EQ(c.before.size(), c.after.size());
  SetBoard(playfield, c.before, c.linksBefore);

  ResolveMatches();

  EXPECT_EQ(BoardText(playfield, static_cast<int>(c.after.size())), Picture(c.after, c.linksAfter));
  EXPECT_EQ(playfield.chainTotal, c.count);
  EXPECT_EQ(playfield.virusesLeft, Viruses - c.virusesRemoved);
  EXPECT_EQ(playfield.settling, 1);
  EXPECT_EQ(playfield.pieceColumn, NoCapsule);
  EXPECT_EQ(TakeSounds(), Rows{"clear"}) << "once per pass, not per run";
  EXPECT_EQ(TakeSent(), Rows{});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MatchPassTest,
    ::testing::Values(
        PassCase{"VirusesAndHalvesMix",
                 {"..Y.....", "..R.....", "..r.....", "..R.....", "..r....."},
                 {"..Y.....", "........", "........", "........", "........"},
                 4,
                 2},
        PassCase{"VerticalFourAtTheBottom",
                 {"B.......", "B.......", "b.......", "B......."},
                 {"........", "........", "........", "........"},
                 4,
                 1},
        PassCase{"VerticalFiveAtTheTop",
                 AtTheTop({"...Y....", "...Y....", "...y....", "...Y....", "...Y....", "...R...."}),
                 AtTheTop({"........", "........", "........", "........", "........", "...R...."}),
                 9, 1},
        PassCase{"VerticalSixAtTheBottom",
                 {".......R", ".......r", ".......R", ".......R", ".......r", ".......R"},
                 {"........", "........", "........", "........", "........", "........"},
                 15,
                 2},
        PassCase{
            "VerticalSeven",
            {"...B....", "...B....", "...B....", "...B....", "...B....", "...B....", "...B...."},
            {"........", "........", "........", "........", "........", "........", "........"},
            22,
            0},
        PassCase{"HorizontalFourAtTheLeft", {"RrRR.RRR"}, {".....RRR"}, 4, 1},
        PassCase{"HorizontalFourAtTheRight", {"YYY.yyYY"}, {"YYY....."}, 4, 2},
        PassCase{"HorizontalFiveAtTheRight", {"B..bBBbB"}, {"B......."}, 9, 2},
        PassCase{"HorizontalSixAtTheRight", {"r.YYYYYY"}, {"r......."}, 15, 0},
        PassCase{"OtherColourBreaksTheRun", {"RRRbRRRR"}, {"RRRb...."}, 4, 0},
        // The corner cell is in both runs and counts in each.
        PassCase{"LOfSeven",
                 {".B......", ".B......", ".b......", ".BBbB..."},
                 {"........", "........", "........", "........"},
                 8,
                 2},
        PassCase{"CrossOfNine",
                 {"...Y....", "...Y....", ".YYYYY..", "...Y....", "...y...."},
                 {"........", "........", "........", "........", "........"},
                 18,
                 1},
        PassCase{"TwoRunsInOnePass",
                 {"R......Y", "R......Y", "R......Y", "R......Y"},
                 {"........", "........", "........", "........"},
                 8,
                 0},
        // A marked half frees its surviving partner, either way round.
        PassCase{"MarkedLeftHalfFreesRightHalf",
                 {"..RB....", "..r.....", "..r.....", "..R....."},
                 {"...B....", "........", "........", "........"},
                 4,
                 2,
                 {"..><....", "........", "........", "........"},
                 {}},
        PassCase{"MarkedRightHalfFreesLeftHalf",
                 {"..BR....", "...R....", "...r....", "...R....", "..YB...."},
                 {"..B.....", "........", "........", "........", "..YB...."},
                 4,
                 1,
                 {"..><....", "........", "........", "........", "..><...."},
                 {"..><...."}},
        PassCase{"BothHalvesMarked",
                 {"RRRRY...", "BY......"},
                 {"....Y...", "BY......"},
                 4,
                 0,
                 {"><.><...", "><......"},
                 {"........", "><......"}},
        PassCase{"PairAcrossTwoRuns",
                 {"..YB....", "..YB....", "..YB....", "..YB...."},
                 {"........", "........", "........", "........"},
                 8,
                 0,
                 {"..><....", "........", "........", "........"},
                 {}}),
    CaseName{});

TEST_F(ResolveMatchesTest, ThreeInALineEndTheResolution) {
  const Rows board = {"R.......", "R....YYY", "RB......"};
  const Rows links = {"><......"};
  SetBoard(playfield, board, links);

  ResolveMatches();

  EXPECT_EQ(BoardText(playfield, 3), Picture(board, links));
  EXPECT_EQ(playfield.settling, 0);
  EXPECT_EQ(playfield.pieceColumn, 4) << "the next capsule spawned";
  EXPECT_EQ(playfield.chainTotal, 0);
  EXPECT_EQ(playfield.virusesLeft, Viruses);
  EXPECT_EQ(TakeSounds(), Rows{});
}

// The resolution's total decides the attack: the sound first, then the message.
struct ScoreCase {
  const char* name;
  std::int32_t total;
  Rows sounds;
  Rows sent;
};
void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << c.name;
}

class ChainScoreTest : public ResolveMatchesTest,
                       public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ChainScoreTest, FinalPassSendsTheChainsAttack) {
  const ScoreCase& c = GetParam();
  playfield.chainTotal = c.total;

  ResolveMatches();

  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(TakeSent(), c.sent);
  EXPECT_EQ(playfield.chainTotal, 0);
  EXPECT_EQ(playfield.pieceColumn, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Totals, ChainScoreTest,
    ::testing::Values(ScoreCase{"Total0", 0, {}, {}}, ScoreCase{"Total7", 7, {}, {}},
                      ScoreCase{"Total8", 8, {"attack"}, {"attack 2"}},
                      ScoreCase{"Total11", 11, {"attack"}, {"attack 2"}},
                      ScoreCase{"Total12", 12, {"attack strong"}, {"attack 3"}},
                      ScoreCase{"Total30", 30, {"attack strong"}, {"attack 3"}}),
    CaseName{});

TEST_F(ResolveMatchesTest, LOfSevenAloneSendsTwo) {
  SetBoard(playfield, {"Y.......", "Y.......", "y.......", "YYYY...."});

  ResolveMatches();
  ResolveMatches();

  EXPECT_EQ(TakeSounds(), (Rows{"clear", "attack"}));
  EXPECT_EQ(TakeSent(), Rows{"attack 2"});
  EXPECT_EQ(playfield.virusesLeft, Viruses - 1);
}

TEST_F(ResolveMatchesTest, WaitingAttackTakesThePlaceOfTheSpawn) {
  const Rows board = {"RRR.....", "RB......"};
  const Rows links = {"><......"};
  SetBoard(playfield, board, links);
  playfield.attackQueue = {3};
  playfield.chainTotal = 9;
  const std::uint32_t generator = randomGenerator.state;

  ResolveMatches();

  EXPECT_EQ(playfield.pieceColumn, NoCapsule);
  EXPECT_EQ(BoardText(playfield), Picture(AtTheBottom(board), links));
  EXPECT_EQ(randomGenerator.state, generator) << "no spawn, so no draw";
  EXPECT_EQ(playfield.attackQueue, AttackQueue{3});
  EXPECT_EQ(TakeSent(), Rows{"attack 2"}) << "the chain still counts";
  EXPECT_EQ(playfield.chainTotal, 0);
}

// The pass as the rule reads: every start cell walks its run, one marking step at
// a time. The game counts repeated walks instead of taking them; on random boards,
// links and stray links included, both must leave the same cells and counts.
void LiteralPass(Playfield& p) {
  std::int32_t marked = 0;
  auto colour = [&p](int c, int r) { return ColourOf(p.At(c, r)); };
  auto mark = [&p, &marked](int c, int r) {
    Cell& cell = p.At(c, r);
    cell |= ClearMark;
    ++marked;
    const Cell links = cell & LinkBits;
    if (links == LinkRight && c + 1 < BoardColumns) p.At(c + 1, r) &= ~LinkBits;
    if (links == LinkLeft && c > 0) p.At(c - 1, r) &= ~LinkBits;
  };
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = BoardRows - 1; r >= 3; --r) {
      const int k = colour(c, r);
      if (k < 0 || colour(c, r - 1) != k || colour(c, r - 2) != k || colour(c, r - 3) != k) {
        continue;
      }
      for (int w = r; w >= 0 && colour(c, w) == k; --w) mark(c, w);
    }
  }
  for (int c = 0; c <= 4; ++c) {
    for (int r = 0; r < BoardRows; ++r) {
      const int k = colour(c, r);
      if (k < 0 || colour(c + 1, r) != k || colour(c + 2, r) != k || colour(c + 3, r) != k) {
        continue;
      }
      for (int w = c; w < BoardColumns && colour(w, r) == k; ++w) mark(w, r);
    }
  }
  for (Cell& cell : p.cells) {
    if ((cell & ClearMark) == 0) continue;
    if (IsVirus(cell)) --p.virusesLeft;
    cell = 0;
  }
  p.chainTotal += marked;
}

TEST_F(ResolveMatchesTest, SameAsTheLiteralWalksOnRandomBoards) {
  std::mt19937 random(20240611);
  // Two colours and few gaps, so long runs and crossings are common.
  const Cell kinds[] = {0, RedVirus, RedHalf, RedHalf, BlueVirus, BlueHalf, BlueHalf};
  std::uniform_int_distribution<int> pick(0, 6);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int board = 0; board < 1000; ++board) {
    Playfield field;
    field.virusesLeft = Viruses;
    for (Cell& cell : field.cells) cell = kinds[pick(random)];
    for (int r = 0; r < BoardRows; ++r) {
      for (int c = 0; c < BoardColumns; ++c) {
        Cell& cell = field.At(c, r);
        if (!IsCapsuleHalf(cell)) continue;
        const int roll = percent(random);
        if (roll < 40 && c + 1 < BoardColumns && IsCapsuleHalf(field.At(c + 1, r))) {
          cell |= LinkRight;
          field.At(++c, r) |= LinkLeft;
        } else if (roll < 45) {
          cell |= roll % 2 ? LinkRight : LinkLeft;  // a partner that is not there
        }
      }
    }
    // A waiting attack keeps a pass that finds nothing from spawning.
    field.attackQueue = {2};
    Playfield expected = field;
    LiteralPass(expected);
    playfield = field;

    ResolveMatches();

    ASSERT_EQ(BoardText(playfield), BoardText(expected)) << "board " << board;
    ASSERT_EQ(playfield.virusesLeft, expected.virusesLeft) << "board " << board;
    ASSERT_EQ(playfield.chainTotal, expected.chainTotal) << "board " << board;
  }
  TakeSounds();
  TakeSent();
}

}  // namespace
}  // namespace medivox
