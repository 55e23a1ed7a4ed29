// Graphics devices on Linux: the render nodes under /dev.

#include <filesystem>
#include <string>

#include "platform/graphics_device.h"

namespace medivox {

// Without a graphics device node the "accelerated" renderer is GL drawn in software:
// slower than SDL's own renderer and some 90 MB heavier.
bool HasGraphicsDevice() {
  std::error_code error;
  for (const char* node : {"/dev/nvidia0", "/dev/dxg"}) {
    if (std::filesystem::exists(node, error)) return true;
  }
  std::filesystem::directory_iterator it("/dev/dri", error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace medivox
