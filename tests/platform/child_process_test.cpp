#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace medivox {
namespace {

using namespace std::chrono_literals;

bool EndsWithin(ChildProcess& child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (IsRunning(child)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Run only as the child below: stands for a computer opponent that plays on and on.
TEST(ChildProcessHelper, DISABLED_PlaysOnAndOn) {
  std::this_thread::sleep_for(60s);
}

TEST(ChildProcess, StartsThisProgramAndEndsItWhenAsked) {
  ChildProcess quick = StartThisProgram({"--gtest_filter=-*"});
  ASSERT_NE(quick.id, 0);
  EXPECT_TRUE(EndsWithin(quick, 20s)) << "a child that ends by itself is seen to end";
  EXPECT_EQ(quick.id, 0);

  ChildProcess endless =
      StartThisProgram({"--gtest_also_run_disabled_tests", "--gtest_filter=ChildProcessHelper.*"});
  ASSERT_NE(endless.id, 0);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(IsRunning(endless));
  StopChild(endless);
  EXPECT_EQ(endless.id, 0);
  StopChild(endless);  // stopping twice does nothing
}

}  // namespace
}  // namespace medivox
