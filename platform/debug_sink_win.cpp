// Debug lines to the debugger and, with a console, standard error.

#include <windows.h>

#include <cstdio>

#include "platform/debug_sink.h"

namespace medivox {

// A program started by a double-click has no console: a debugger or DebugView shows the
// lines. Started from a console or with stderr redirected, they go there as well.
void WriteDebugText(const std::string& text) {
  ::OutputDebugStringA(text.c_str());
  const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
  if (standardError != nullptr && standardError != INVALID_HANDLE_VALUE) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  }
}

}  // namespace medivox
