#pragma once

// A timed rule's stamp on the wrapping millisecond clock.

#include <cstdint>

#include "platform/clock.h"

namespace medivox {

// A timed rule's stamp on the wrapping millisecond clock, compared by unsigned subtraction.
// Each rule says which test it makes: some wait "at least" their period, others "more than"
// it, and the other player's program makes the same tests, so the difference is kept.
struct RuleTimer {
  bool started = false;
  std::uint32_t stamp = 0;

  // The first call stamps the clock; later calls leave the stamp alone.
  void StartOnce() {
    if (started) return;
    started = true;
    stamp = timeGetTime();
  }
  void Restamp() { stamp = timeGetTime(); }
  // Moves the stamp on, as if the time between had not passed (a pause).
  void Shift(std::uint32_t milliseconds) { stamp += milliseconds; }
  bool AtLeast(std::uint32_t period) const { return timeGetTime() - stamp >= period; }
  bool MoreThan(std::uint32_t period) const { return timeGetTime() - stamp > period; }
};

}  // namespace medivox
