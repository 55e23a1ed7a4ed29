// Quit signals turned into the program's own quit request, on POSIX systems.

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

#include "platform/quit_signals.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// In a page shared with forked children: the box's child reads the quit request as it is
// now, not as it was when it was forked, and the parent reads the child's pid.
struct SharedState {
  std::atomic<int> quit{0};
  std::atomic<int> boxShowing{0};
  std::atomic<pid_t> boxChild{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler and the child use these without locks");

// Never unmapped: a handler may run at any time until the process ends.
SharedState* shared = nullptr;
// Where the shared page could not be made: no children to share with, a plain flag.
SharedState local;

SharedState& State() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* page = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    shared = page != MAP_FAILED ? new (page) SharedState : &local;
  });
  return *shared;
}

// Only async-signal-safe calls: atomics on a lock-free page, kill().
void OnQuitSignal(int) {
  SharedState& s = *shared;
  s.quit.store(1);
  if (s.boxShowing.load() == 0) return;
  const pid_t child = s.boxChild.load();
  if (child > 0) (void)::kill(child, SIGKILL);
}

// In every child forked while a box is showing, right after the fork.
void InForkedChild() {
  SharedState& s = *shared;
  if (s.boxShowing.load() == 0) return;
  for (int signal : QuitSignals) (void)::signal(signal, SIG_DFL);
  s.boxChild.store(::getpid());
  // A signal that came just before the fork found no child to end.
  if (s.quit.load() != 0) ::_exit(1);
}

}  // namespace

void CatchQuitSignals() {
  (void)State();
  static std::once_flag forkHandler;
  std::call_once(forkHandler, [] { (void)::pthread_atfork(nullptr, nullptr, InForkedChild); });
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : QuitSignals) (void)::sigaction(signal, &action, nullptr);
}

void ReleaseQuitSignals() {
  for (int signal : QuitSignals) (void)::signal(signal, SIG_DFL);
}

bool QuitSignalled() {
  return State().quit.load() != 0;
}

void ClearQuitSignalForTest() {
  State().quit.store(0);
}

ModalBox::ModalBox() {
  SharedState& s = State();
  s.boxChild.store(0);
  s.boxShowing.store(1);
}

ModalBox::~ModalBox() {
  SharedState& s = State();
  s.boxShowing.store(0);
  s.boxChild.store(0);
}

}  // namespace medivox
