// Child processes over CreateProcess.

#include <windows.h>

#include <string>

#include "platform/child_process.h"

namespace medivox {

namespace {
constexpr DWORD StopPatienceMilliseconds = 1500;

HANDLE Handle(const ChildProcess& child) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(child.id));
}

// One argument as the C runtime splits a command line: quoted, inner quotes escaped.
std::string Quoted(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}
}  // namespace

bool ParentProgramGone() {
  return false;
}

ChildProcess StartThisProgram(const std::vector<std::string>& arguments) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string commandLine = Quoted(path);
  // Appended piece by piece: GCC 12 at -O3 warns wrongly about " " + a string (-Wrestrict).
  for (const std::string& argument : arguments) {
    commandLine += ' ';
    commandLine += Quoted(argument);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  return ChildProcess{static_cast<long long>(reinterpret_cast<intptr_t>(process.hProcess))};
}

bool IsRunning(ChildProcess& child) {
  if (child.id == 0) return false;
  if (WaitForSingleObject(Handle(child), 0) == WAIT_TIMEOUT) return true;
  CloseHandle(Handle(child));
  child.id = 0;
  return false;
}

void StopChild(ChildProcess& child) {
  if (!IsRunning(child)) return;
  // No polite signal on Windows for a window-less program: it is ended outright.
  TerminateProcess(Handle(child), 0);
  WaitForSingleObject(Handle(child), StopPatienceMilliseconds);
  CloseHandle(Handle(child));
  child.id = 0;
}

}  // namespace medivox
