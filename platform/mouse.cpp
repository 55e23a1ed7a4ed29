// The mouse device: motion applied, the pointer kept on the screen.

#include "platform/mouse.h"

#include <algorithm>

namespace medivox {

MouseDevice mouseDevice;

namespace {
std::int32_t Clamp(std::int64_t value, std::int32_t last) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, last));
}
}  // namespace

int MouseDevice::Init(MouseStateSource source) {
  device = source;
  ready = source != nullptr;
  return ready ? 0 : -1;
}

int MouseDevice::Poll() {
  if (!ready) return -1;
  if (device({x, y}, state)) return 0;
  // A failed read is no motion; otherwise the old motion would be added again.
  state.motionX = state.motionY = state.motionWheel = 0;
  return -1;
}

void MouseDevice::ApplyMotion() {
  x = Clamp(std::int64_t{x} + state.motionX, ScreenWidth - 1);
  y = Clamp(std::int64_t{y} + state.motionY, ScreenHeight - 1);
}

void MouseDevice::MoveTo(std::int32_t toX, std::int32_t toY) {
  x = Clamp(toX, ScreenWidth - 1);
  y = Clamp(toY, ScreenHeight - 1);
}

int MouseDevice::IsButtonDown(int index) const {
  if (index < 0 || index > 3) return 0;
  return (state.buttons[index] & 0x80) != 0 ? 1 : 0;
}

void MouseDevice::Release() {
  device = nullptr;
  ready = false;
}

}  // namespace medivox
