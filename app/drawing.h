#pragma once

namespace medivox {

// The current screen's quads, then the pointer on top.
void DrawScreen();
// One whole frame: clear, DrawScreen, present.
int DrawFrame();
void DrawPlayfield();

}  // namespace medivox
