/*
 * StartUp and ShutDown are run against a real window: a good start shows the intro with 18
 * viruses, a quit request ends MainLoop, and a null window is reported. ShutDown is called even
 * when StartUp returned 0.
 */
#include "app/frame.h"

#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game/screen_state.h"
#include "platform/report.h"
#include "platform/window.h"

namespace medivox {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartPlatform());
    RecordReportsForTest(true);
  }
  void TearDown() override {
    RecordReportsForTest(false);
    StopPlatform();
  }
};

TEST_F(FrameTest, StartsUpIntoTheIntroWithTheGameSetUp) {
  GameWindow* window = CreateGameWindow();
  ASSERT_NE(window, nullptr);
  // 1 means the start succeeded; the null-window test gets 0.
  ASSERT_EQ(StartUp(window), 1);
  EXPECT_EQ(GameScreen, Intro);
  EXPECT_EQ(playfield.virusesLeft, 18);
  ShutDown();
  DestroyGameWindow(window);
}

TEST_F(FrameTest, QuitRequestEndsTheLoopAfterOnePass) {
  GameWindow* window = CreateGameWindow();
  ASSERT_EQ(StartUp(window), 1);
  PostQuitMessage();
  MainLoop();  // returns only on the quit request
  ShutDown();
  DestroyGameWindow(window);
  SUCCEED();
}

TEST_F(FrameTest, FailedDeviceIsReportedAndShutDownStillRuns) {
  EXPECT_EQ(StartUp(nullptr), 0);
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"Device could not be created"});
  ShutDown();
}

}  // namespace
}  // namespace medivox
