#include <SDL.h>

#include "platform/graphics.h"
#include "platform/sdl_window_internal.h"

namespace medivox {

namespace {
struct Graphics {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};
Graphics graphics;
}  // namespace

void NoteWindowChanged(Uint8) {}

std::int32_t CreateGraphics(GameWindow* window) {
  if (window == nullptr || window->window == nullptr) return E_FAIL;
  graphics.window = window->window;
  SDL_SetWindowSize(window->window, 800, 600);
  graphics.renderer = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (graphics.renderer == nullptr) return E_FAIL;
  SDL_RenderSetLogicalSize(graphics.renderer, 800, 600);
  return 0;
}

void ReleaseGraphics() {
  if (graphics.renderer != nullptr) SDL_DestroyRenderer(graphics.renderer);
  graphics.renderer = nullptr;
}

void SetBlendState() {}

void ClearFrame(std::uint32_t argb) {
  if (graphics.renderer == nullptr) return;
  SDL_SetRenderDrawColor(graphics.renderer, static_cast<Uint8>(argb >> 16),
                         static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                         static_cast<Uint8>(argb >> 24));
  SDL_RenderClear(graphics.renderer);
}

void BeginScene() {}
void EndScene() {}

int Present() {
  if (graphics.renderer != nullptr) SDL_RenderPresent(graphics.renderer);
  return 0;
}

void DrawQuad(Texture*, float, float, float, float, std::uint32_t, float) {}
void LoadTextures() {}
void ReleaseTextures() {}
Texture* TextureSlot(int) { return nullptr; }
std::vector<std::uint32_t> ReadFramePixels() { return {}; }
Texture* CreateTextureForTest(int, int, const std::uint32_t*) { return nullptr; }
void SetTextureSlotForTest(int, Texture*) {}

}  // namespace medivox
