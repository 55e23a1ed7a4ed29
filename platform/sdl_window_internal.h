#pragma once

// The window as the SDL files share it.

#include <SDL.h>

namespace medivox {

struct GameWindow {
  SDL_Window* window = nullptr;
};

// Exposed or restored windows must be drawn again even when nothing moved.
void NoteWindowChanged(Uint8 windowEvent);

}  // namespace medivox
