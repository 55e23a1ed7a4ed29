/*
 * Starting at 0xFFFFFFF0 and advancing 0x20 wraps the test clock to 0x10, yet now minus before
 * still gives 0x20 in unsigned arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/test_hooks.h"

namespace medivox {
namespace {

TEST(Clock, TestClockWrapsAndSubtractsUnsigned) {
  SetTestClock(0xFFFFFFF0u);
  const std::uint32_t before = timeGetTime();
  AdvanceTestClock(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(timeGetTime() - before, 0x20u);
  UseRealClock();
}

}  // namespace
}  // namespace medivox
