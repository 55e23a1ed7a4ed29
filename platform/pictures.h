#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace medivox {

// A decoded picture, A8R8G8B8, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Larger pictures are refused before anything is allocated for them.
inline constexpr int MaxPictureSide = 8192;

// JPEG or BMP, told apart by their first bytes; false for a missing, truncated or
// undecodable file.
bool LoadPicture(const std::string& filePath, Picture& picture);
// Exactly opaque white becomes transparent black; nothing else changes.
void KeyOutWhite(Picture& picture);

}  // namespace medivox
