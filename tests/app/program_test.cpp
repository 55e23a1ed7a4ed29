/*
 * Drives the program's start-up, main loop and shut-down with a real platform and window, and
 * records reports so that shown errors can be checked. It also checks how a music track is picked
 * from the shared random generator. Each fixture test starts the platform before it runs and stops
 * it afterwards. ShutDown is called even when StartUp fails. StateBefore reverses one generator
 * step, so a test can choose the draw that PickMusicTrack will see.
 */
#include "app/program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/screen_state.h"
#include "platform/quit_signals.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  // Reports are recorded only while the platform runs, so TakeShownErrors sees everything reported
  // between these two calls.
  void SetUp() override {
    ASSERT_TRUE(StartPlatform());
    RecordReportsForTest(true);
  }
  void TearDown() override {
    RecordReportsForTest(false);
    StopPlatform();
  }
};

TEST_F(ProgramTest, StartsUpIntoTheIntroWithTheGameSetUp) {
  GameWindow* window = CreateGameWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(StartUp(window), 1);
  EXPECT_EQ(GameScreen, Intro);
  EXPECT_EQ(playfield.virusesLeft, 18);
  ShutDown();
  DestroyGameWindow(window);
}

TEST_F(ProgramTest, QuitRequestEndsTheLoopAfterOnePass) {
  GameWindow* window = CreateGameWindow();
  ASSERT_EQ(StartUp(window), 1);
  PostQuitMessage();
  MainLoop();  // returns only on the quit request
  ShutDown();
  DestroyGameWindow(window);
  SUCCEED();
}

TEST_F(ProgramTest, QuitSignalEndsTheLoopLikeClosingTheWindow) {
  GameWindow* window = CreateGameWindow();
  ASSERT_EQ(StartUp(window), 1);
  // The SIGTERM raised below has to become the same quit request that closing the window makes, or
  // MainLoop would never return.
  CatchQuitSignals();
  ASSERT_EQ(::raise(SIGTERM), 0);
  MainLoop();  // returns only on the quit request
  ShutDown();
  ReleaseQuitSignals();
  // The handlers are released and the caught signal is cleared after the loop, so it is not left
  // pending for later tests.
  ClearQuitSignalForTest();
  DestroyGameWindow(window);
  SUCCEED();
}

TEST_F(ProgramTest, FailedDeviceIsReportedAndShutDownStillRuns) {
  EXPECT_EQ(StartUp(nullptr), 0);
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"Device could not be created"});
  ShutDown();
}

// The generator state whose next draw is r.
std::uint32_t StateBefore(int r) {
  std::uint32_t inverse = 214013u;  // odd, so it has an inverse modulo 2^32
  // Each Newton step doubles the number of correct low bits; an odd number is its own inverse
  // modulo 8, so five steps go well past 32 bits.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const std::uint32_t after = static_cast<std::uint32_t>(r) << 16;
  // Solves state * 214013 + 2531011 == r << 16 modulo 2^32, so one step leaves r in the bits from
  // 16 upward.
  return (after - 2531011u) * inverse;
}

TEST(MusicPick, OneDrawPicksRModN) {
  const std::vector<std::string> tracks = {"a", "b", "c"};
  struct Case {
    int r;
    const char* expected;
  };
  // With three tracks, 41 mod 3 is 2 and picks "c", 0 picks "a", and 32767 mod 3 is 1 and picks
  // "b".
  for (const Case& c : {Case{41, "c"}, Case{0, "a"}, Case{32767, "b"}}) {
    randomGenerator.state = StateBefore(c.r);
    EXPECT_EQ(PickMusicTrack(tracks), c.expected);
    EXPECT_EQ(randomGenerator.state, static_cast<std::uint32_t>(c.r) << 16);  // one draw
  }
  randomGenerator.state = 5;
  EXPECT_EQ(PickMusicTrack({}), "");
  EXPECT_EQ(randomGenerator.state, 5u);  // no track, no draw
  // A default generator is put back so that later tests do not draw from the state left here.
  randomGenerator = RandomGenerator{};
}

}  // namespace
}  // namespace medivox
