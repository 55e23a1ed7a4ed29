// Child processes over posix_spawn and signals.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/child_process.h"

extern char** environ;

namespace medivox {

namespace {
// How long StopChild waits for the child to end after SIGTERM before it sends SIGKILL.
constexpr auto StopPatience = std::chrono::milliseconds(1500);

pid_t Pid(const ChildProcess& child) {
  return static_cast<pid_t>(child.id);
}
}  // namespace

namespace {
// Read once, at static initialisation. A child whose parent has exited is handed to another
// process, so its getppid no longer matches this value.
const pid_t parentAtStart = ::getppid();
}  // namespace

bool ParentProgramGone() {
  return ::getppid() != parentAtStart;
}

ChildProcess StartThisProgram(const std::vector<std::string>& arguments) {
  // The program's own path, so the child shows under its name.
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // When the link cannot be read, the link itself is spawned, so the child still starts, only
  // under a less telling name.
  const std::string path = error ? "/proc/self/exe" : self;
  std::vector<std::string> all = {path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, so `all` must stay alive and unchanged until
  // posix_spawn has returned.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return {};
  }
  return ChildProcess{pid};
}

bool IsRunning(ChildProcess& child) {
  if (child.id == 0) return false;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs. An exit it reaps and an error (-1)
  // both count as ended and clear the id.
  if (::waitpid(Pid(child), &status, WNOHANG) == 0) return true;
  child.id = 0;
  return false;
}

void StopChild(ChildProcess& child) {
  if (!IsRunning(child)) return;
  (void)::kill(Pid(child), SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + StopPatience;
  while (IsRunning(child) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An id of 0 means IsRunning reaped the child during the wait, so it ended within the patience
  // and no SIGKILL is needed.
  if (child.id == 0) return;
  (void)::kill(Pid(child), SIGKILL);
  (void)::waitpid(Pid(child), nullptr, 0);
  child.id = 0;
}

}  // namespace medivox
