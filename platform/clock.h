#pragma once

#include <cstdint>

namespace medivox {

// Milliseconds that wrap at 2^32: compare readings only by unsigned subtraction.
std::uint32_t timeGetTime();

// Tests freeze the clock at a value of their choosing; UseRealClock undoes it.
void SetTestClock(std::uint32_t milliseconds);
void AdvanceTestClock(std::uint32_t milliseconds);
void UseRealClock();

}  // namespace medivox
