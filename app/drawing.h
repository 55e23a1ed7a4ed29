#pragma once

namespace medivox {

// Draws the current screen, then the pointer, and presents.
int DrawFrame();
void DrawPlayfield();

}  // namespace medivox
