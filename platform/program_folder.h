#pragma once

// The folder the program file is in.

#include <string>

namespace medivox {

// The folder the program file is in, as the system reports it; empty when it cannot.
std::string ProgramFolder();

}  // namespace medivox
