#pragma once

// Where debug lines go on this platform.

#include <string>

namespace medivox {

// Where the developer's debug lines go on this platform (debug_sink_posix.cpp,
// debug_sink_win.cpp).
void WriteDebugText(const std::string& text);

}  // namespace medivox
