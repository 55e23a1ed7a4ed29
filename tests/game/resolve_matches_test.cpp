/*
 * Tests ResolveMatches, which runs one match pass over the playfield. A pass clears runs of four
 * or more cells of one colour in a row or column, takes the viruses among them off the count, and
 * unlinks any half whose partner was cleared. It also adds to chainTotal. A pass that clears
 * something keeps settling at 1 and withdraws the capsule. A pass that clears nothing ends the
 * resolution: it sends an attack sized by chainTotal, resets the total and spawns the next capsule
 * unless an attack is waiting. Fixed cases pin each rule, and a randomized check compares every
 * pass with a separate per-run computation.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rules.h"
#include "tests/game/board_support.h"
#include "tests/game/rules_support.h"

namespace medivox {
namespace {

using Rows = std::vector<std::string>;

// The starting virus count, so each test can check how many viruses a pass took away.
constexpr std::int32_t Viruses = 18;

class ResolveMatchesTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    playfield.virusesLeft = Viruses;
    // Column 3 is neither NoCapsule nor the spawn column 4, so a test can tell whether the pass
    // withdrew the capsule, spawned a new one, or left it alone.
    playfield.pieceColumn = 3;
  }
};

// One pass that removes cells: what is left, and what the pass counts.
struct PassCase {
  const char* name;
  // Board rows use uppercase letters for capsule halves, lowercase for viruses and '.' for empty
  // cells; the before and after pictures must have the same number of rows.
  Rows before;
  Rows after;
  // The chainTotal expected after one pass: a run of L cells adds 4 + 5 + ... + L, so a run of
  // four adds 4, five adds 9, six adds 15 and seven adds 22.
  std::int32_t count;
  std::int32_t virusesRemoved;
  // A '>' marks a half linked to its right neighbour and '<' a half linked to its left; an empty
  // list means no links at all.
  Rows linksBefore = {};
  Rows linksAfter = {};
};
// Lets gtest print a failing case by its name.
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchPassTest : public ResolveMatchesTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MatchPassTest, RemovesRunsAndCountsMarkingSteps) {
  const PassCase& c = GetParam();
  ASSERT_EQ(c.before.size(), c.after.size());
  SetBoard(playfield, c.before, c.linksBefore);

  ResolveMatches();

  EXPECT_EQ(BoardText(playfield, static_cast<int>(c.after.size())),
            BoardPicture(c.after, c.linksAfter));
  EXPECT_EQ(playfield.chainTotal, c.count);
  EXPECT_EQ(playfield.virusesLeft, Viruses - c.virusesRemoved);
  // A pass that cleared cells leaves settling at 1, so the halves above can fall before the next
  // pass runs.
  EXPECT_EQ(playfield.settling, 1);
  EXPECT_EQ(playfield.pieceColumn, NoCapsule);
  EXPECT_EQ(TakeSounds(), Rows{"clear"}) << "once per pass, not per run";
  // Nothing is sent after a clearing pass; the attack waits for the pass that ends the resolution.
  EXPECT_EQ(TakeSent(), Rows{});
}

// In VerticalFiveAtTheTop the five yellows count 4 + 5 = 9. In LOfSeven a column of four and a row
// of four share the corner, giving 4 + 4 = 8. In CrossOfNine a column of five and a row of five
// give 9 + 9 = 18. In BothHalvesMarked the red run takes one half of each of two pairs, so the
// yellow loses its link while the pair in the second row keeps its own.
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

  // No run reaches four, so this pass ends the resolution: board and links stay as they were,
  // settling drops to 0 and the next capsule appears at column 4.
  ResolveMatches();

  EXPECT_EQ(BoardText(playfield, 3), BoardPicture(board, links));
  EXPECT_EQ(playfield.settling, 0);
  EXPECT_EQ(playfield.pieceColumn, 4) << "the next capsule spawned";
  EXPECT_EQ(playfield.chainTotal, 0);
  EXPECT_EQ(playfield.virusesLeft, Viruses);
  EXPECT_EQ(TakeSounds(), Rows{});
}

// The resolution's total decides the attack: the sound first, then the message.
struct ScoreCase {
  const char* name;
  // The chainTotal going into a pass that finds nothing to clear.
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
  // With no run on the board, the pass clears nothing and ends the resolution, so the stored total
  // alone decides the attack.
  playfield.chainTotal = c.total;

  ResolveMatches();

  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(TakeSent(), c.sent);
  EXPECT_EQ(playfield.chainTotal, 0);
  EXPECT_EQ(playfield.pieceColumn, 4);
}

// Totals below 8 send nothing. Totals from 8 to 11 send 2 with the plain attack sound, and totals
// of 12 and up send 3 with the strong one. The pairs 7/8 and 11/12 sit on each side of the two
// boundaries.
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

  // The first pass clears the column and the row, which share a corner, for 4 + 4 = 8, and only
  // the y among them is a virus; the second pass finds nothing and sends the attack for that 8.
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
  // A queued attack is served in place of the next capsule, so the pass leaves the capsule
  // withdrawn and the queue as it was.
  playfield.attackQueue = {3};
  playfield.chainTotal = 9;
  // Spawning draws from the generator, so an unchanged state shows that no spawn was made.
  const std::uint32_t generator = randomGenerator.state;

  ResolveMatches();

  EXPECT_EQ(playfield.pieceColumn, NoCapsule);
  EXPECT_EQ(BoardText(playfield), BoardPicture(AtTheBottom(board), links));
  EXPECT_EQ(randomGenerator.state, generator) << "no spawn, so no draw";
  EXPECT_EQ(playfield.attackQueue, AttackQueue{3});
  EXPECT_EQ(TakeSent(), Rows{"attack 2"}) << "the chain still counts";
  EXPECT_EQ(playfield.chainTotal, 0);
}

// The pass worked out per run instead of per marking step: a maximal run of L >= 4 cells of
// one colour in a row or a column counts 4 + 5 + ... + L and clears its cells (a cell in two
// runs counts in both), and a surviving half whose partner clears is a loose half.
void RunFormulaPass(Playfield& p) {
  // Marks are collected first and applied afterwards, so a cell shared by a row run and a column
  // run is counted by both scans before it is cleared.
  std::array<bool, BoardCells> cleared{};
  auto colour = [&p](int c, int r) {
    return c < BoardColumns && r < BoardRows ? ColourOf(p.At(c, r)) : -1;
  };
  // Splits each line into maximal runs; at(line, pos) maps a line index and a position along it to
  // a column and row, so the same loop serves both columns and rows.
  auto scan = [&](int lines, int length, auto at) {
    for (int line = 0; line < lines; ++line) {
      for (int start = 0; start < length;) {
        const auto [c0, r0] = at(line, start);
        int end = start + 1;
        while (end < length) {
          const auto [c, r] = at(line, end);
          if (colour(c, r) != colour(c0, r0)) break;
          ++end;
        }
        const int run = end - start;
        if (colour(c0, r0) >= 0 && run >= 4) {
          // 4 + 5 + ... + L equals L(L+1)/2 - 6; for L = 6 that is 21 - 6 = 15.
          p.chainTotal += run * (run + 1) / 2 - 6;
          for (int i = start; i < end; ++i) {
            const auto [c, r] = at(line, i);
            // Indexed column by column as c * BoardRows + r, the same layout the loop below reads
            // the marks with.
            cleared[static_cast<std::size_t>(c * BoardRows + r)] = true;
          }
        }
        // Going on from end means no run is counted again from a later start inside it.
        start = end;
      }
    }
  };
  // Columns first, with positions down the rows, then rows, with positions across the columns.
  scan(BoardColumns, BoardRows, [](int c, int r) { return std::pair{c, r}; });
  scan(BoardRows, BoardColumns, [](int r, int c) { return std::pair{c, r}; });
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = 0; r < BoardRows; ++r) {
      Cell& cell = p.At(c, r);
      if (cleared[static_cast<std::size_t>(c * BoardRows + r)]) {
        if (IsVirus(cell)) --p.virusesLeft;
        cell = 0;
        continue;
      }
      // A half's partner is the next column if it links right, otherwise the previous column if it
      // links left; -1 means the half is unlinked.
      const int partner = (cell & LinkRight) != 0 ? c + 1 : (cell & LinkLeft) != 0 ? c - 1 : -1;
      if (partner >= 0 && cleared[static_cast<std::size_t>(partner * BoardRows + r)]) {
        // Clears both link bits, so the surviving half is no longer tied to the cleared cell.
        cell &= static_cast<Cell>(~LinkBits);
      }
    }
  }
}

TEST_F(ResolveMatchesTest, SameAsTheRunFormulaOnRandomBoards) {
  // A fixed seed makes the boards, and so the board numbers in failure messages, the same on every
  // run.
  std::mt19937 random(20240611);
  // Two colours and few gaps, so long runs and crossings are common.
  const Cell kinds[] = {0, RedVirus, RedHalf, RedHalf, BlueVirus, BlueHalf, BlueHalf};
  // The seven kinds are equally likely, so each board cell is empty 1 time in 7, a given virus 1
  // in 7 and a given colour's half 2 in 7.
  std::uniform_int_distribution<int> pick(0, 6);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int board = 0; board < 1000; ++board) {
    Playfield field;
    field.virusesLeft = Viruses;
    for (Cell& cell : field.cells) cell = kinds[pick(random)];
    for (int r = 0; r < BoardRows; ++r) {
      for (int c = 0; c + 1 < BoardColumns; ++c) {
        if (!IsCapsuleHalf(field.At(c, r)) || !IsCapsuleHalf(field.At(c + 1, r))) continue;
        if (percent(random) >= 40) continue;
        field.At(c, r) |= LinkRight;
        // Pairs are linked left to right with a 40% chance; ++c skips the new partner, so no half
        // gets two links.
        field.At(++c, r) |= LinkLeft;
      }
    }
    // A waiting attack keeps a pass that finds nothing from spawning.
    field.attackQueue = {2};
    // Copied before ResolveMatches changes the live playfield, so both computations start from the
    // same board.
    Playfield expected = field;
    RunFormulaPass(expected);
    playfield = field;

    ResolveMatches();

    // ASSERT stops at the first board that differs and reports its index.
    ASSERT_EQ(BoardText(playfield), BoardText(expected)) << "board " << board;
    ASSERT_EQ(playfield.virusesLeft, expected.virusesLeft) << "board " << board;
    ASSERT_EQ(playfield.chainTotal, expected.chainTotal) << "board " << board;
  }
  // Drains the recorded sounds and datagrams; this test does not check them.
  TakeSounds();
  TakeSent();
}

}  // namespace
}  // namespace medivox
