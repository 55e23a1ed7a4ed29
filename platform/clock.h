#pragma once

#include <cstdint>

namespace medivox {

// Milliseconds that wrap at 2^32: compare readings only by unsigned subtraction.
std::uint32_t timeGetTime();

}  // namespace medivox
