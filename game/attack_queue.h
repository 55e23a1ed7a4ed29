#pragma once

// The garbage attacks waiting to drop on the local board.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace medivox {

// Pending incoming attacks, one entry per attack: the number of garbage halves.
using AttackQueue = std::deque<std::int8_t>;

// Attacks waiting at most. Garbage drops one attack per settling (about a third of a second)
// and no capsule spawns while any waits, so a flood of attacks would take the board away for
// hours; the opponent's keys send at most ten a second. Attacks beyond it are dropped.
inline constexpr std::size_t MaxPendingAttacks = 32;

}  // namespace medivox
