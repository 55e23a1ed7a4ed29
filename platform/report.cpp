// The error box and debug output, boxes from other threads queued.

#include "platform/report.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/debug_sink.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {
// Shared state for every report, read and written only under mutex; mainThread starts as the
// thread that first calls reports(), since the static is built on that first call.
struct Reports {
  std::mutex mutex;
  ErrorBoxPresenter presenter = nullptr;
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> queued;
  bool recording = false;
  std::vector<std::string> errors;
  std::vector<std::string> debug;
};

Reports& reports() {
  static Reports r;
  return r;
}

// Falls back to stderr when no presenter is set or the presenter says it could not show a box.
void Present(ErrorBoxPresenter presenter, const std::string& text) {
  if (presenter == nullptr || !presenter(text)) std::fprintf(stderr, "Error: %s\n", text.c_str());
}
}  // namespace

void ShowErrorBox(const std::string& text) {
  Reports& r = reports();
  ErrorBoxPresenter presenter;
  {
    std::lock_guard lock(r.mutex);
    // Recording for tests comes first: the text is kept and neither shown nor queued.
    if (r.recording) {
      r.errors.push_back(text);
      return;
    }
    // Off the main thread the text waits in queued until the main thread calls
    // FlushQueuedErrorBoxes.
    if (std::this_thread::get_id() != r.mainThread) {
      r.queued.push_back(text);
      return;
    }
    presenter = r.presenter;
  }
  // The presenter is copied under the lock and called after it is released, so a box that blocks
  // does not hold the mutex.
  Present(presenter, text);
}

void DebugOutput(const std::string& text) {
  Reports& r = reports();
  {
    std::lock_guard lock(r.mutex);
    if (r.recording) r.debug.push_back(text);
  }
  // Debug text is written out whether or not it is being recorded.
  WriteDebugText(text);
}

void SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
  std::lock_guard lock(reports().mutex);
  reports().presenter = presenter;
}

void SetMainThreadHere() {
  std::lock_guard lock(reports().mutex);
  reports().mainThread = std::this_thread::get_id();
}

void FlushQueuedErrorBoxes() {
  Reports& r = reports();
  std::vector<std::string> pending;
  ErrorBoxPresenter presenter;
  {
    std::lock_guard lock(r.mutex);
    if (r.queued.empty()) return;
    // Swapping out the queue means boxes queued while these are shown land in the emptied queue
    // and wait for the next flush.
    pending.swap(r.queued);
    presenter = r.presenter;
  }
  for (const std::string& text : pending) Present(presenter, text);
}

// Turning recording on or off discards anything recorded so far.
void RecordReportsForTest(bool on) {
  std::lock_guard lock(reports().mutex);
  reports().recording = on;
  reports().errors.clear();
  reports().debug.clear();
}

std::vector<std::string> TakeShownErrors() {
  std::lock_guard lock(reports().mutex);
  // exchange hands back the recorded list and leaves an empty one behind.
  return std::exchange(reports().errors, {});
}

std::vector<std::string> TakeDebugOutput() {
  std::lock_guard lock(reports().mutex);
  return std::exchange(reports().debug, {});
}

}  // namespace medivox
