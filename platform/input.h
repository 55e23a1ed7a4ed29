#pragma once

#include <cstdint>

namespace medivox {

struct GameWindow;

// Sets up the keyboard, then the mouse, over the window; 0 when both came up.
std::int32_t CreateInput(GameWindow* window);
void ReleaseInput();

}  // namespace medivox
