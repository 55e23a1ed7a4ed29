#pragma once

// Whether this machine has a graphics device for hardware rendering.

namespace medivox {

// Whether the machine has a graphics device worth asking for an accelerated renderer
// (graphics_device_posix.cpp, graphics_device_win.cpp).
bool HasGraphicsDevice();

}  // namespace medivox
