// Graphics devices on Windows: always there.

#include "platform/graphics_device.h"

namespace medivox {

// Every Windows has Direct3D, in hardware or in its own software rasteriser; where the
// accelerated renderer still cannot be made, SDL's software renderer takes over.
bool HasGraphicsDevice() {
  return true;
}

}  // namespace medivox
