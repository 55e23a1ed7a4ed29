#pragma once

// Decoding JPEG and BMP pictures within bounds.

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

// Larger pictures are refused before anything is allocated for them: 2048 x 2048 pixels,
// nearly nine times the largest picture the game ships (800 x 600).
inline constexpr long long MaxPicturePixels = 2048 * 2048;
// A progressive JPEG is gone over whole once per scan; encoders write about ten. A file of
// thousands of tiny scans would keep start-up busy for minutes.
inline constexpr int MaxJpegScans = 256;

// JPEG or BMP, told apart by their first bytes; false for a missing, truncated, corrupt
// (any warning from libjpeg counts) or undecodable file, for a picture of more than
// MaxPicturePixels, and for anything but a regular file.
// maxPixels lowers the bound for this picture (the texture table's budget).
bool LoadPicture(const std::string& filePath, Picture& picture,
                 long long maxPixels = MaxPicturePixels);
// Exactly opaque white becomes transparent black; nothing else changes.
void KeyOutWhite(Picture& picture);

}  // namespace medivox
