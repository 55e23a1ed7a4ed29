// Named pipes exist on POSIX systems only; the tests that use them are *_posix_test.cpp.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "tests/platform/platform_test_support.h"

namespace medivox::test {

FifoUnjammer::FifoUnjammer(std::vector<std::filesystem::path> fifos) : fifos_(std::move(fifos)) {
  for (const auto& fifo : fifos_) {
    if (fifo.has_parent_path()) std::filesystem::create_directories(fifo.parent_path());
    std::filesystem::remove(fifo);
    if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + fifo.string());
  }
  thread_ = std::jthread([this](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    if (wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; }) ||
        stop.stop_requested()) {
      return;
    }
    // A writer that comes and goes: a reader blocked in open() returns, and then reads
    // the end of the file.
    while (!stop.stop_requested()) {
      for (const auto& fifo : fifos_) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          jammed_ = true;
          ::close(fd);
        }
      }
      wake.wait_for(lock, stop, std::chrono::milliseconds(50), [] { return false; });
    }
  });
}

FifoUnjammer::~FifoUnjammer() {
  thread_.request_stop();
  thread_.join();
  std::error_code ignored;
  for (const auto& fifo : fifos_) std::filesystem::remove(fifo, ignored);
}

}  // namespace medivox::test
