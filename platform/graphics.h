#pragma once

// The graphics device: the question, frames, quads and the texture table.

#include <cstdint>
#include <vector>

namespace medivox {

struct GameWindow;
struct Texture;

inline constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
// No renderer could be made for the window.
inline constexpr std::int32_t E_NO_RENDERER = static_cast<std::int32_t>(0x8876086Au);

// The picture slots. The file each one loads is listed with it in the graphics module.
enum TextureSlotId : int {
  HostPicture = 0,
  JoinPicture = 1,
  UnusedSlot = 2,  // never loaded
  NoGamesPicture = 3,
  FoundGamePicture = 4,
  CursorPicture = 5,
  WaitingPicture = 6,
  PlayBackground = 7,
  BlueVirus1 = 8,  // the three frames of each virus follow each other
  BlueVirus2 = 9,
  BlueVirus3 = 10,
  RedVirus1 = 11,
  RedVirus2 = 12,
  RedVirus3 = 13,
  YellowVirus1 = 14,
  YellowVirus2 = 15,
  YellowVirus3 = 16,
  WinPicture = 17,
  LosePicture = 18,
  IntroPicture = 19,
  MenuBackground = 20,
  RedHalfPicture = 21,  // then blue, then yellow, in PieceColour order
  BlueHalfPicture = 22,
  YellowHalfPicture = 23,
  GenericBackground = 24,
  QuitPicture = 25,
  SinglePicture = 26,
  // Around the game: the way back to the menu, pause, leaving a match, the match badge and
  // the viruses counter's panel.
  AgainPicture = 27,
  PausedPicture = 28,
  LeavePicture = 29,
  VersusPicture = 30,
  VirusesPanel = 31,
  ComputerPicture = 32,  // the menu's button for a match against the computer
  DigitStrip = 33,       // the characters of DigitGlyphs side by side, one cell each
  SearchingPicture = 34,
  AddressesPicture = 35,
  TextureSlots = 36,
};
// All the table's pictures together, in pixels: nearly three times what the game ships
// (about 2.85 million). Each picture is also bounded on its own (MaxPicturePixels); a picture
// that would go past this total leaves its slot empty, as a broken one does.
inline constexpr long long MaxTexturePixels = 8 * 1024 * 1024;

// The player's standing answer to the full-screen question: Ask asks it.
enum class FullScreenChoice { Ask, Yes, No };
// Set before CreateGraphics; after it, Yes or No when the player chose to be asked no more.
void SetRememberedFullScreen(FullScreenChoice choice);
FullScreenChoice RememberedFullScreen();

// Asks the full-screen question (unless an answer is remembered) and makes the renderer;
// 0 on success.
std::int32_t CreateGraphics(GameWindow* window);
// Switches between the 800x600 window and full screen while running; true when it now
// shows full screen.
bool ToggleFullScreen();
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
// The same with only part of the texture stretched over it: (u0, v0)-(u1, v1), 0 to 1 across
// the whole texture.
void DrawQuadRegion(Texture* texture, float left, float top, float right, float bottom, float u0,
                    float v0, float u1, float v1, std::uint32_t colour);

// Slots load in the spec's order; a picture over the remaining budget is not decoded.
void LoadTextures();
void ReleaseTextures();
// Null for an empty slot, or before LoadTextures.
Texture* TextureSlot(int slot);

}  // namespace medivox
