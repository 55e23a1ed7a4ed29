#pragma once

// The game's file names with the platform's separator.

#include <string>
#include <string_view>

namespace medivox {

// The game names its files like "media\mp3\a.mp3", relative to the working directory.
inline std::string MediaFilePath(std::string_view gamePath) {
  std::string path(gamePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace medivox
