// Debug lines to standard error.

#include <cstdio>

#include "platform/debug_sink.h"

namespace medivox {

void WriteDebugText(const std::string& text) {
  std::fputs(text.c_str(), stderr);
}

}  // namespace medivox
