#pragma once

#include <cstdint>
#include <deque>

namespace medivox {

// Pending incoming attacks, one entry per attack: the number of garbage halves.
using AttackQueue = std::deque<std::int8_t>;

}  // namespace medivox
