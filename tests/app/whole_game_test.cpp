#include <gtest/gtest.h>

#include "app/drawing.h"
#include "app/program.h"
#include "app/screens.h"
#include "game/playfield.h"
#include "game/screen_state.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/app/app_support.h"

namespace medivox {
namespace {

// The whole program headless, played as a person would: a key on the intro, S on the
// menu, Down held until the stack reaches the top, then Q.
TEST(WholeGame, SinglePlayerFromTheIntroToALossAndQuit) {
  ASSERT_TRUE(StartPlatform());
  RecordReportsForTest(true);
  GameWindow* window = CreateGameWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(StartUp(window), 1);
  UseFakeInput();
  SetTestClock(100000);

  int pass = 0;
  auto runPass = [&pass] {
    EXPECT_NE(TakeWindowEvent(), WindowEvent::Quit);
    UpdateFrame();
    // Presents are paced to the display; every tenth frame is enough to exercise drawing.
    if (++pass % 10 == 0) DrawFrame();
    AdvanceTestClock(16);
  };

  fakeInput.Hold({KeyS});
  runPass();
  EXPECT_EQ(GameScreen, Menu);
  for (int i = 0; i < 10 && GameScreen == Menu; ++i) runPass();
  ASSERT_EQ(GameScreen, Playing);

  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyDown});
  for (int i = 0; i < 20000 && GameScreen == Playing; ++i) runPass();
  EXPECT_EQ(GameScreen, Lost);
  EXPECT_EQ(playfield.lost, 1);

  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyQ});
  MainLoop();  // ends on the quit request that Q posts
  EXPECT_EQ(GameScreen, Lost);
  ShutDown();
  DestroyGameWindow(window);
  UseRealClock();
  RecordReportsForTest(false);
  StopPlatform();
}

}  // namespace
}  // namespace medivox
