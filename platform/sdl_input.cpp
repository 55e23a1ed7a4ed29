#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace medivox {

std::int32_t CreateInput(GameWindow*) { return 0; }

void ReleaseInput() {
  keyboardDevice.Release();
  mouseDevice.Release();
}

}  // namespace medivox
