#pragma once

// The game's millisecond clock, wrapping at 2^32.

#include <cstdint>

namespace medivox {

// Milliseconds that wrap at 2^32: compare readings only by unsigned subtraction.
std::uint32_t timeGetTime();

}  // namespace medivox
