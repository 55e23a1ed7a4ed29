#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/quit_signals.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox {
namespace {

// The child's end: its exit code, or 128 + the signal that ended it; -1 if it is still
// running after ten seconds (then it is killed).
int WaitForChild(pid_t child) {
  for (int i = 0; i < 1000; ++i) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

// What the child of a message box does: tells its parent it runs, then shows its box
// until something ends it. Exit 3 when it would catch the quit signals itself.
[[noreturn]] void RunAsBoxChild(int ready) {
  struct sigaction action {};
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) ::_exit(3);
  }
  const char byte = 1;
  if (::write(ready, &byte, 1) != 1) ::_exit(4);
  for (;;) ::pause();
}

class QuitSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearQuitSignalForTest();
    CatchQuitSignals();
  }
  void TearDown() override {
    ReleaseQuitSignals();
    ClearQuitSignalForTest();
  }
};

TEST_F(QuitSignalsTest, EachSignalIsAQuitAndTheProcessGoesOn) {
  ASSERT_TRUE(StartPlatform());
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ClearQuitSignalForTest();
    EXPECT_EQ(TakeWindowEvent(), WindowEvent::None);
    ASSERT_EQ(::raise(signal), 0);
    EXPECT_TRUE(QuitSignalled());
    EXPECT_EQ(TakeWindowEvent(), WindowEvent::Quit);
    EXPECT_EQ(TakeWindowEvent(), WindowEvent::Quit) << "the request stays";
  }
  StopPlatform();
}

TEST_F(QuitSignalsTest, ASignalEndsTheChildThatShowsTheBox) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = -1;
  {
    const ModalBox box;
    child = ::fork();
    if (child == 0) RunAsBoxChild(ready[1]);
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(WaitForChild(child), 128 + SIGKILL);
  }
  EXPECT_TRUE(QuitSignalled());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(QuitSignalsTest, ABoxForkedAfterTheSignalEndsAtOnce) {
  ASSERT_EQ(::raise(SIGHUP), 0);
  const ModalBox box;
  const pid_t child = ::fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitForChild(child), 1);
}

TEST_F(QuitSignalsTest, OtherChildrenAreLeftAlone) {
  ASSERT_EQ(::raise(SIGINT), 0);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitForChild(child), 0);
}

}  // namespace
}  // namespace medivox
