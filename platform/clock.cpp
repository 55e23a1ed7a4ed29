// The millisecond clock, and the frozen one tests set.

#include "platform/clock.h"

#include <atomic>
#include <chrono>

#include "platform/test_hooks.h"

namespace medivox {

namespace {
// While frozen, timeGetTime answers frozenAt. SetTestClock stores frozenAt before it releases
// frozen, so a reader that acquires true also sees the new time.
std::atomic<bool> frozen{false};
std::atomic<std::uint32_t> frozenAt{0};
}  // namespace

std::uint32_t timeGetTime() {
  if (frozen.load(std::memory_order_acquire)) return frozenAt.load(std::memory_order_relaxed);
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // The cast keeps the low 32 bits. For example, 4294967396 ms reads as 100.
  return static_cast<std::uint32_t>(ms);
}

void SetTestClock(std::uint32_t milliseconds) {
  frozenAt.store(milliseconds, std::memory_order_relaxed);
  frozen.store(true, std::memory_order_release);
}

void AdvanceTestClock(std::uint32_t milliseconds) {
  // This only moves frozenAt and wraps the same way. Readings change only while SetTestClock has
  // frozen the clock.
  frozenAt.fetch_add(milliseconds, std::memory_order_relaxed);
}

void UseRealClock() {
  frozen.store(false, std::memory_order_release);
}

}  // namespace medivox
