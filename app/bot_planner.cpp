// The computer player's thinking: resting places tried with the game's own rules.

#include "app/bot_planner.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/sound_bank.h"

namespace medivox {

namespace {

constexpr int SpawnColumn = 4;
constexpr std::uint32_t SettlePeriod = 300;
// A chain never runs longer on a board of 120 cells; the bound only guards the loop.
constexpr int MaxSettleTicks = 200;

bool Free(const Playfield& p, int column, int row) {
  return column >= 0 && column < BoardColumns && row >= 0 && row < BoardRows &&
         p.At(column, row) == 0;
}

// The capsule in play taken off the board: what it rests on is the rest.
Playfield WithoutCapsule(const Playfield& board) {
  Playfield p = board;
  if (p.pieceColumn == NoCapsule) return p;
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  if (p.pieceOrientation == Vertical) {
    if (y > 0) p.At(x, y - 1) = 0;
    p.At(x, y) = 0;
  } else {
    p.At(x, y) = 0;
    if (x + 1 < BoardColumns) p.At(x + 1, y) = 0;
  }
  return p;
}

// The capsule's colours top then bottom (vertical) or left then right.
void CapsuleColours(const Playfield& board, int& first, int& second) {
  const int x = board.pieceColumn;
  const int y = board.pieceRow;
  if (board.pieceOrientation == Vertical) {
    first = ColourOf(board.At(x, y - 1));
    second = ColourOf(board.At(x, y));
  } else {
    first = ColourOf(board.At(x, y));
    second = ColourOf(board.At(x + 1, y));
  }
}

// The row the capsule's lower cells rest on, dropped from the spawn rows at this column;
// -1 when it cannot get there or fit.
int RestingRow(const Playfield& empty, const Placement& at) {
  const int x = at.column;
  const int last = at.orientation == Horizontal ? x + 1 : x;
  if (x < 0 || last >= BoardColumns) return -1;
  // Taken across at the spawn rows: the way there must be clear.
  const int from = std::min(SpawnColumn, x);
  const int to = std::max(SpawnColumn, last);
  for (int c = from; c <= to; ++c) {
    if (!Free(empty, c, 1)) return -1;
    if (at.orientation == Vertical && c == x && !Free(empty, c, 0)) return -1;
  }
  int y = 1;
  while (y + 1 < BoardRows && Free(empty, x, y + 1) && Free(empty, last, y + 1)) ++y;
  return y;
}

void Put(Playfield& p, const Placement& at, int row) {
  const Cell first = HalfOfColour(at.first);
  const Cell second = HalfOfColour(at.second);
  p.pieceColumn = at.column;
  p.pieceRow = row;
  p.pieceOrientation = at.orientation;
  if (at.orientation == Vertical) {
    p.At(at.column, row - 1) = first;
    p.At(at.column, row) = second;
  } else {
    p.At(at.column, row) = first | LinkRight;
    p.At(at.column + 1, row) = second | LinkLeft;
  }
}

// The game's own pass and ticks, run on the copy with everything they touch outside the
// board set aside and put back.
class Sandbox {
 public:
  explicit Sandbox(const Playfield& board)
      : board_(playfield),
        rules_(ruleState),
        generator_(randomGenerator),
        backend_(soundBank.backend),
        socket_(netSession.udpSocket) {
    playfield = board;
    // Garbage waiting keeps the pass that ends the chain from spawning a capsule.
    playfield.attackQueue = {2};
    soundBank.backend = nullptr;
    netSession.udpSocket = NoSocket;
  }
  ~Sandbox() {
    playfield = board_;
    ruleState = rules_;
    randomGenerator = generator_;
    soundBank.backend = backend_;
    netSession.udpSocket = socket_;
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Landing's pass, then a tick whenever the last one settled something.
  std::int32_t Resolve() {
    std::int32_t chain = 0;
    ResolveMatches();
    for (int tick = 0; tick < MaxSettleTicks && playfield.settling != 0; ++tick) {
      chain = std::max(chain, playfield.chainTotal);
      ruleState.settleTimer.started = true;
      ruleState.settleTimer.stamp = timeGetTime() - SettlePeriod;
      SettleTick();
    }
    return std::max(chain, playfield.chainTotal);
  }

 private:
  Playfield board_;
  RuleState rules_;
  RandomGenerator generator_;
  AudioBackend* backend_;
  SocketHandle socket_;
};

int ColumnHeight(const Playfield& p, int column) {
  for (int r = 0; r < BoardRows; ++r) {
    if (p.At(column, r) != 0) return BoardRows - r;
  }
  return 0;
}

}  // namespace

std::vector<Placement> ReachablePlacements(const Playfield& board) {
  std::vector<Placement> placements;
  if (board.pieceColumn == NoCapsule) return placements;
  int top = 0;
  int bottom = 0;
  CapsuleColours(board, top, bottom);
  if (top < 0 || bottom < 0) return placements;
  const Playfield empty = WithoutCapsule(board);
  for (int orientation : {Vertical, Horizontal}) {
    for (bool swapped : {false, true}) {
      if (swapped && top == bottom) continue;
      for (int column = 0; column < BoardColumns; ++column) {
        const Placement at{column, orientation, static_cast<std::int8_t>(swapped ? bottom : top),
                           static_cast<std::int8_t>(swapped ? top : bottom)};
        if (RestingRow(empty, at) >= 0) placements.push_back(at);
      }
    }
  }
  return placements;
}

Outcome Simulate(const Playfield& board, const Placement& placement) {
  Outcome outcome;
  Playfield p = WithoutCapsule(board);
  const int row = RestingRow(p, placement);
  if (row < 0) {
    outcome.spawnBlocked = true;
    outcome.after = p;
    return outcome;
  }
  Put(p, placement, row);
  {
    Sandbox sandbox(p);
    outcome.chainTotal = sandbox.Resolve();
    outcome.after = playfield;
  }
  outcome.after.attackQueue = board.attackQueue;
  outcome.after.pieceColumn = NoCapsule;
  outcome.virusesCleared = board.virusesLeft - outcome.after.virusesLeft;
  outcome.spawnBlocked =
      outcome.after.At(SpawnColumn, 0) != 0 || outcome.after.At(SpawnColumn, 1) != 0;
  return outcome;
}

double Score(const Outcome& outcome) {
  const Playfield& p = outcome.after;
  if (outcome.spawnBlocked) return -1e6;
  if (p.virusesLeft == 0) return 1e6;
  double score = 1000.0 * outcome.virusesCleared;
  if (outcome.chainTotal >= 12) {
    score += 400;
  } else if (outcome.chainTotal >= 8) {
    score += 250;
  }
  score += 8.0 * outcome.chainTotal;
  for (int c = 0; c < BoardColumns; ++c) {
    const int height = ColumnHeight(p, c);
    // Stacks near the top end games; the spawn columns most of all.
    score -= 3.0 * height * height * (c == 3 || c == SpawnColumn ? 2.0 : 1.0);
    int changes = 0;  // colour changes from the top of the stack down to here
    int run = 0;      // cells of one colour ending just above here
    int runColour = -1;
    for (int r = 0; r < BoardRows; ++r) {
      const Cell cell = p.At(c, r);
      if (cell == 0) continue;
      const int colour = ColourOf(cell);
      if (IsVirus(cell)) {
        // Every other colour over a virus must be cleared before it can be; its own colour
        // right above it is most of a run already.
        score -= 60.0 * (colour == runColour ? changes - 1 : changes);
        if (colour == runColour) score += 35.0 * run;
      }
      if (colour != runColour) {
        if (runColour >= 0) ++changes;
        run = 0;
        runColour = colour;
      }
      ++run;
    }
  }
  // Halves beside halves or viruses of their colour in a row count a little too.
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c + 1 < BoardColumns; ++c) {
      const int a = ColourOf(p.At(c, r));
      if (a >= 0 && a == ColourOf(p.At(c + 1, r))) score += 6.0;
    }
  }
  return score;
}

std::vector<Placement> RankPlacements(const Playfield& board, const PlanOptions& options) {
  std::vector<std::pair<double, Placement>> rated;
  for (const Placement& at : ReachablePlacements(board)) {
    const Outcome outcome = Simulate(board, at);
    double score = Score(outcome);
    if (options.lookAhead && !outcome.spawnBlocked && outcome.after.virusesLeft > 0) {
      // The previewed capsule, as it will spawn on the board this one leaves.
      Playfield next = outcome.after;
      next.At(SpawnColumn, 0) = HalfOfColour(board.nextTop);
      next.At(SpawnColumn, 1) = HalfOfColour(board.nextBottom);
      next.pieceColumn = SpawnColumn;
      next.pieceRow = 1;
      next.pieceOrientation = Vertical;
      double bestNext = -1e6;
      for (const Placement& then : ReachablePlacements(next)) {
        bestNext = std::max(bestNext, Score(Simulate(next, then)));
      }
      score = 0.5 * score + 0.5 * std::max(score, bestNext);
    }
    rated.emplace_back(score, at);
  }
  std::stable_sort(rated.begin(), rated.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Placement> ranked;
  for (const auto& [score, at] : rated) ranked.push_back(at);
  return ranked;
}

bool ChoosePlacement(const Playfield& board, const PlanOptions& options, Placement& best) {
  const std::vector<Placement> ranked = RankPlacements(board, options);
  if (ranked.empty()) return false;
  best = ranked.front();
  return true;
}

}  // namespace medivox
