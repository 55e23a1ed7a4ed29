#pragma once

#include <cstdint>
#include <vector>

namespace medivox {

struct GameWindow;
struct Texture;

inline constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
// No renderer could be made for the window.
inline constexpr std::int32_t E_NO_RENDERER = static_cast<std::int32_t>(0x8876086Au);
inline constexpr int TextureSlots = 27;

// Asks the full-screen question and makes the renderer; 0 on success.
std::int32_t CreateGraphics(GameWindow* window);
void ReleaseGraphics();
// The blend state the game fixes at start-up: source-alpha over.
void SetBlendState();

// The frame: clear, begin, quads in call order, end, present. Present waits for the
// display's next refresh (or 60 Hz when unknown); a frame that repeats the last one
// exactly is not drawn again unless the window was exposed or restored.
void ClearFrame(std::uint32_t argb);
void BeginScene();
void EndScene();
int Present();

// One screen-space rectangle, textured (stretched over it) or flat when texture is
// null; colour is A8R8G8B8 and modulates the texture.
void DrawQuad(Texture* texture, float left, float top, float right, float bottom,
              std::uint32_t colour, float z);

void LoadTextures();
void ReleaseTextures();
// Null for an empty slot, or before LoadTextures.
Texture* TextureSlot(int slot);

// Tests: the 800x600 picture drawn so far in this frame (A8R8G8B8, row by row), and
// textures made from pixels put into slots, so a pixel tells which slot was drawn.
std::vector<std::uint32_t> ReadFramePixels();
Texture* CreateTextureForTest(int width, int height, const std::uint32_t* argb);
void SetTextureSlotForTest(int slot, Texture* texture);

// Tests and benchmarks: answer the full-screen question without asking, and present at
// once instead of at the display's pace.
enum class FullScreenAnswer { Ask, Yes, No };
void SetFullScreenAnswerForTest(FullScreenAnswer answer);
void SetFramePacingForTest(bool on);
// How many frames have been put on the screen (repeats that were skipped are not).
std::uint64_t FramesShownForTest();

}  // namespace medivox
