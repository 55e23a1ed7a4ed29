#pragma once

// Where the game's media are, whatever folder it was started in.

#include <string>
#include <vector>

namespace medivox {

// The game names its files relative to a folder holding "media". Started from anywhere
// (a double click, a menu entry, another folder), it looks in the working folder, beside
// the program, and in the installed data folders, and works from the first that has it.
// False, after one message naming every place it looked, when none has.
bool EnterMediaFolder();

// The places looked in, in order, for a program in `programFolder`.
std::vector<std::string> MediaFolderCandidates(const std::string& workingFolder,
                                               const std::string& programFolder);

}  // namespace medivox
