#include "app/drawing.h"

#include "platform/graphics.h"

namespace medivox {

int DrawFrame() {
  ClearFrame(0xFF000000);
  BeginScene();
  EndScene();
  return Present();
}

void DrawPlayfield() {}

}  // namespace medivox
