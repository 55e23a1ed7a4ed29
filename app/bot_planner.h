#pragma once

// The computer player's thinking: every place the capsule in play can come to rest, each
// tried on a copy of the board with the game's own matching and settling, scored as a
// player would judge it.

#include <cstdint>
#include <vector>

#include "game/playfield.h"

namespace medivox {

// Where a capsule comes to rest: its lower-left cell and orientation, and its two colours
// (top then bottom when vertical, left then right when horizontal).
struct Placement {
  std::int32_t column = 0;
  std::int32_t orientation = Vertical;
  std::int8_t first = 0;
  std::int8_t second = 0;

  bool operator==(const Placement&) const = default;
};

// What landing there does.
struct Outcome {
  std::int32_t virusesCleared = 0;
  std::int32_t chainTotal = 0;  // 8 or more sends an attack
  bool spawnBlocked = false;    // the next capsule would find no room: a loss
  Playfield after;
};

// The places the capsule now in play (the board's pieceColumn) can reach from the spawn
// and rest in, with both colour orders its turns give.
std::vector<Placement> ReachablePlacements(const Playfield& board);

// The capsule put there and the board resolved by the game's own rules, on a copy: no
// sound, no message, no draw from the generator, and the real board left as it was.
Outcome Simulate(const Playfield& board, const Placement& placement);

// How a good player rates the board an outcome leaves; higher is better.
double Score(const Outcome& outcome);

struct PlanOptions {
  // Also place the previewed capsule, and rate the pair of moves together.
  bool lookAhead = true;
};

// Every reachable place for the capsule in play, the best first.
std::vector<Placement> RankPlacements(const Playfield& board, const PlanOptions& options);
// The best place for the capsule in play; none when there is no capsule.
bool ChoosePlacement(const Playfield& board, const PlanOptions& options, Placement& best);

}  // namespace medivox
