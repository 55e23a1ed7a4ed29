#pragma once

// Another copy of this program, started with other arguments and ended by us: the
// computer opponent runs as one, so it plays over the same wire as any other peer.

#include <string>
#include <vector>

namespace medivox {

struct ChildProcess {
  long long id = 0;  // the system's handle or process id; 0 for none
};

// This program again, with the arguments; nothing (id 0) when it cannot be started. Its
// standard output and error go where ours go.
ChildProcess StartThisProgram(const std::vector<std::string>& arguments);
// Whether it still runs; a child that ended is reaped here.
bool IsRunning(ChildProcess& child);
// Asks it to end, waits a moment, then ends it outright; afterwards id is 0.
void StopChild(ChildProcess& child);

// In a child: whether the program that started it has ended (never known on Windows, where
// the parent ends the child itself).
bool ParentProgramGone();

}  // namespace medivox
