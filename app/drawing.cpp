// Every screen's quads: the pictures, the board, the counters and the pointer.

#include "app/drawing.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screens.h"
#include "game/playfield.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/report.h"

namespace medivox {

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;
// The veil over a paused game; the pause picture was made to sit on it.
constexpr std::uint32_t PauseVeil = 0xA0101830;
constexpr std::uint32_t ChoiceColour = 0xFFFFCC24;
// The viruses counter's digits, in the ink of the panel's lettering.
constexpr std::uint32_t CounterInk = 0xFF1C2048;
// Indexed by a cell's colour as ColourOf gives it, the same 0 to 2 that DrawPreviewHalf accepts;
// DrawBar reads it unchecked.
constexpr std::uint32_t ColourArgb[3] = {0xFFFF0000, 0xFF0000FF, 0xFFFFFF00};

constexpr std::uint32_t ProgressYellow = 0xFFFFCC24;

// The digit strip: one cell per character, drawn at 32 pixels tall. The characters are set
// closer than their cells are wide; narrow ones closer still.
constexpr float GlyphCellWidth = 24;
constexpr float GlyphCellHeight = 32;
// Advance in strip pixels at the 32-pixel cell height; callers scale it by height / 32, so at
// height 16 a digit moves the pen 11 pixels and a dot 6.
float GlyphAdvance(char c) {
  switch (c) {
    case '.':
    case ':':
    case ' ':
      return 12;
    case '/':
      return 16;
    case '-':
      return 15;
    default:
      return 22;
  }
}

// The searching screen's progress well and the host's address well (searching.jpg and
// addresses.jpg draw them).
constexpr float ProgressLeft = 252;
constexpr float ProgressTop = 220;
constexpr float ProgressRight = 608;
constexpr float ProgressBottom = 236;
constexpr float AddressWellTop = 376;
constexpr float AddressWellBottom = 476;
// Each address line is 32 tall with 2 pixels between lines.
constexpr float AddressHeight = 32;
constexpr float AddressPitch = 34;
// At most three of the host's addresses fit the well; DrawWaiting leaves the rest out.
constexpr std::size_t AddressesShown = 3;

// Cell (column, row) has its top left at (270 + 32·column, 60 + 32·row); column 4, row 1 sits at
// (398, 92).
constexpr int BoardLeft = 270;
constexpr int BoardTop = 60;
constexpr int CellSize = 32;

void DrawPicture(int slot, float left, float top, float right, float bottom) {
  DrawQuad(TextureSlot(slot), left, top, right, bottom, White, 0);
}

// A flat, untextured quad in one of the three capsule colours; every connector is made of these.
void DrawBar(int colour, float left, float top, float right, float bottom) {
  DrawQuad(nullptr, left, top, right, bottom, ColourArgb[colour], 0);
}

float CellX(int column) {
  return static_cast<float>(BoardLeft + CellSize * column);
}
float CellY(int row) {
  return static_cast<float>(BoardTop + CellSize * row);
}

// AnimFrame is added to the first frame's slot, so each virus kind's animation pictures must lie
// in consecutive slots from its ...1 slot.
void DrawVirus(int firstFrame, float left, float top, float size) {
  DrawPicture(firstFrame + AnimFrame, left, top, left + size, top + size);
}

// Viruses draw their animated picture and stop. Halves draw RedHalfPicture offset by their colour,
// so the blue and yellow half pictures must follow it in that order. Every other kind, empty cells
// included, draws nothing.
void DrawCell(int column, int row) {
  const Cell cell = playfield.At(column, row);
  const float x = CellX(column);
  const float y = CellY(row);
  switch (KindOf(cell)) {
    case RedVirus:
      DrawVirus(RedVirus1, x, y, CellSize);
      return;
    case BlueVirus:
      DrawVirus(BlueVirus1, x, y, CellSize);
      return;
    case YellowVirus:
      DrawVirus(YellowVirus1, x, y, CellSize);
      return;
    case RedHalf:
    case BlueHalf:
    case YellowHalf:
      break;
    default:
      return;
  }
  const int colour = ColourOf(cell);
  DrawPicture(RedHalfPicture + colour, x, y, x + CellSize, y + CellSize);
  // A landed horizontal capsule's connector: 6 pixels on the left half, 4 on the right.
  switch (cell & LinkBits) {
    // The left half's bar at x+26..x+32 meets the right half's bar at x..x+4, bridging the seam
    // between the two cells.
    case LinkRight:
      DrawBar(colour, x + 26, y + 6, x + 32, y + 26);
      break;
    case LinkLeft:
      DrawBar(colour, x, y + 6, x + 4, y + 26);
      break;
    default:
      break;
  }
}

// The capsule in play carries no link bits, so its connector is drawn from its position.
void DrawFallingConnector() {
  const int c = playfield.pieceColumn;
  const int r = playfield.pieceRow;
  if (c == NoCapsule) return;
  // Gives -1 off the board or for a cell that is not a capsule half, so a vertical capsule whose
  // upper cell lies above row 0 draws only its lower bar.
  auto halfColour = [](int column, int row) {
    if (column < 0 || column >= BoardColumns || row < 0 || row >= BoardRows) return -1;
    const Cell cell = playfield.At(column, row);
    return IsCapsuleHalf(cell) ? ColourOf(cell) : -1;
  };
  const float x = CellX(c);
  const float y = CellY(r);
  // The upper half gets a bar along its bottom 6 pixels and the lower half one along its top 6, a
  // 12-pixel bridge across the seam; horizontally it is 6 on each side.
  if (playfield.pieceOrientation == Vertical) {
    const float upperY = CellY(r - 1);
    if (const int upper = halfColour(c, r - 1); upper >= 0) {
      DrawBar(upper, x + 6, upperY + 26, x + 26, upperY + 32);
    }
    if (const int lower = halfColour(c, r); lower >= 0) DrawBar(lower, x + 6, y, x + 26, y + 6);
  } else if (playfield.pieceOrientation == Horizontal) {
    if (const int left = halfColour(c, r); left >= 0) DrawBar(left, x + 26, y + 6, x + 32, y + 26);
    const float rightX = CellX(c + 1);
    if (const int right = halfColour(c + 1, r); right >= 0) {
      DrawBar(right, rightX, y + 6, rightX + 6, y + 26);
    }
  }
}

void DrawPreviewHalf(int colour, float top, float barTop, float barBottom) {
  // Colours outside 0 to 2 raise the error box and draw nothing, rather than index past ColourArgb
  // and the half pictures.
  if (colour < 0 || colour > 2) {
    ShowErrorBox("bad next piece");
    return;
  }
  DrawPicture(RedHalfPicture + colour, 98, top, 130, top + 32);
  DrawBar(colour, 104, barTop, 124, barBottom);
}

// The won, lost and no-games screens share this layout: background, the 100-tall quit picture at
// quitTop, the screen's own message and the again button fixed at 512..568.
void DrawFinalScreen(int messageSlot, float left, float top, float right, float bottom,
                     float quitTop) {
  DrawPicture(GenericBackground, 0, 0, 800, 600);
  DrawPicture(QuitPicture, 50, quitTop, 750, quitTop + 100);
  DrawPicture(messageSlot, left, top, right, bottom);
  DrawPicture(AgainPicture, 150, 512, 650, 568);
}

// A frame of four bars around the area.
void DrawFrameAround(float left, float top, float right, float bottom, std::uint32_t colour) {
  // The bars lie outside the area, 5 wide, with the top and bottom ones reaching across the
  // corners.
  constexpr float Width = 5;
  DrawQuad(nullptr, left - Width, top - Width, right + Width, top, colour, 0);
  DrawQuad(nullptr, left - Width, bottom, right + Width, bottom + Width, colour, 0);
  DrawQuad(nullptr, left - Width, top, left, bottom, colour, 0);
  DrawQuad(nullptr, right, top, right + Width, bottom, colour, 0);
}

void DrawMenu() {
  DrawPicture(MenuBackground, 0, 0, 800, 600);
  DrawPicture(SinglePicture, 140, 150, 660, 300);
  DrawPicture(HostPicture, 315, 325, 485, 425);
  DrawPicture(JoinPicture, 315, 450, 485, 550);
  DrawPicture(ComputerPicture, 520, 387, 690, 487);
  // The highlight appears only when the screen flow asks for it.
  if (!screenFlow.menuChoiceShown) return;
  // Must match the rectangles the four pictures are drawn in above, one row per menu choice in
  // menuChoice order.
  constexpr float Buttons[MenuChoices][4] = {
      {140, 150, 660, 300}, {315, 325, 485, 425}, {315, 450, 485, 550}, {520, 387, 690, 487}};
  const float* b = Buttons[screenFlow.menuChoice];
  DrawFrameAround(b[0], b[1], b[2], b[3], ChoiceColour);
}

// What a player needs beside the board, and what stands over it while paused or asked.
void DrawPlayExtras() {
  DrawPicture(VirusesPanel, 38, 272, 192, 348);
  // Clamped at 0, so a negative count never prints a minus sign.
  const std::string left = std::to_string(std::max(0, playfield.virusesLeft));
  constexpr float CounterHeight = 34;
  // Centred on x 115: "12" at height 34 is 44·34/32 = 46.75 wide, so it starts at 91.625.
  DrawDigits(left, 115 - DigitsWidth(left, CounterHeight) / 2, 299, CounterHeight, CounterInk);
  if (screenFlow.versus) DrawPicture(VersusPicture, 622, 40, 750, 88);
  // Pause wins over the leave prompt: only one picture is shown, and only the pause darkens the
  // board beneath.
  if (screenFlow.paused) {
    DrawQuad(nullptr, 0, 0, 800, 600, PauseVeil, 0);
    DrawPicture(PausedPicture, 180, 215, 620, 385);
  } else if (screenFlow.askingToLeave) {
    DrawPicture(LeavePicture, 180, 215, 620, 385);
  }
}

void DrawSearching() {
  DrawPicture(GenericBackground, 0, 0, 800, 600);
  DrawPicture(SearchingPicture, 100, 150, 700, 310);
  DrawVirus(BlueVirus1, 122, 176, 96);
  // The second the search may last, running out.
  const std::uint32_t elapsed =
      std::min(timeGetTime() - netSession.join.startedAt, JoinWaitMilliseconds);
  // Elapsed time over JoinWaitMilliseconds spread across the 356-pixel well; the min above stops
  // it at full.
  const float filled = (ProgressRight - ProgressLeft) * static_cast<float>(elapsed) /
                       static_cast<float>(JoinWaitMilliseconds);
  // Drawn only during an active join and once at least one pixel long, so nothing shows at the
  // very start.
  if (netSession.join.active && filled >= 1) {
    DrawQuad(nullptr, ProgressLeft, ProgressTop, ProgressLeft + filled, ProgressBottom,
             ProgressYellow, 0);
  }
}

void DrawWaiting() {
  DrawPicture(GenericBackground, 0, 0, 800, 600);
  DrawPicture(WaitingPicture, 100, 150, 700, 310);
  const std::vector<std::string>& addresses = screenFlow.hostAddresses;
  if (addresses.empty()) return;
  DrawPicture(AddressesPicture, 100, 330, 700, 520);
  const std::size_t shown = std::min(addresses.size(), AddressesShown);
  // Height of the shown lines: three lines take 34·3 − 2 = 100, centring them from y = (376 + 476
  // − 100) / 2 = 376, each centred on x 400.
  const float block = AddressPitch * static_cast<float>(shown) - (AddressPitch - AddressHeight);
  float y = (AddressWellTop + AddressWellBottom - block) / 2;
  for (std::size_t i = 0; i < shown; ++i, y += AddressPitch) {
    DrawDigits(addresses[i], 400 - DigitsWidth(addresses[i], AddressHeight) / 2, y, AddressHeight);
  }
}

}  // namespace

// Sums the same advances DrawDigits uses, so it matches DrawDigits's return for the same text and
// height; callers use it to centre before drawing.
float DigitsWidth(std::string_view text, float height) {
  float width = 0;
  for (char c : text) width += GlyphAdvance(c);
  return width * height / GlyphCellHeight;
}

float DrawDigits(std::string_view text, float x, float y, float height, std::uint32_t colour) {
  Texture* strip = TextureSlot(DigitStrip);
  const float scale = height / GlyphCellHeight;
  // The strip is split evenly, one slice per DigitGlyphs character: '7', the eighth, covers u from
  // 7/14 to 8/14.
  const auto cells = static_cast<float>(DigitGlyphs.size());
  const float start = x;
  for (char c : text) {
    const float advance = GlyphAdvance(c) * scale;
    if (const std::size_t cell = DigitGlyphs.find(c); cell != DigitGlyphs.npos && c != ' ') {
      // The whole cell, centred on the character's advance; the rest of it is transparent.
      const float left = x + (advance - GlyphCellWidth * scale) / 2;
      const auto u = static_cast<float>(cell);
      DrawQuadRegion(strip, left, y, left + GlyphCellWidth * scale, y + height, u / cells, 0,
                     (u + 1) / cells, 1, colour);
    }
    x += advance;
  }
  // The pen's total advance, which is not the last glyph's right edge.
  return x - start;
}

// Board cells first, then the falling capsule's connector over them, then the preview halves,
// whose bars cover 188..194 and 194..200, meeting at 194.
void DrawPlayfield() {
  DrawPicture(PlayBackground, 0, 0, 800, 600);
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = 0; r < BoardRows; ++r) DrawCell(c, r);
  }
  DrawFallingConnector();
  DrawPreviewHalf(playfield.nextTop, 162, 188, 194);
  DrawPreviewHalf(playfield.nextBottom, 194, 194, 200);
  DrawVirus(BlueVirus1, 50, 360, 128);
  DrawVirus(RedVirus1, 622, 120, 128);
  DrawVirus(YellowVirus1, 622, 360, 128);
}

void DrawScreen() {
  switch (GameScreen) {
    case Waiting:
      DrawWaiting();
      break;
    case Intro:
      DrawPicture(IntroPicture, 0, 0, 800, 600);
      DrawVirus(BlueVirus1, 20, 200, 128);
      DrawVirus(RedVirus1, 652, 200, 128);
      break;
    case Menu:
      DrawMenu();
      break;
    case Playing:
      DrawPlayfield();
      DrawPlayExtras();
      break;
    case NoGamesFound:
      DrawFinalScreen(NoGamesPicture, 110, 150, 690, 250, 350);
      break;
    case Won:
      DrawFinalScreen(WinPicture, 140, 150, 720, 320, 350);
      break;
    case Lost:
      DrawFinalScreen(LosePicture, 140, 150, 660, 350, 400);
      break;
    case Searching:
      DrawSearching();
      break;
    // A screen with no case here raises the error box on each frame it is drawn.
    default:
      ShowErrorBox("game state not handled");
      break;
  }
  // The pointer comes last so it stays above every screen, 16 by 32 with its top left at the mouse
  // position.
  if (!PointerShown()) return;
  const Point pointer = mouseDevice.GetPosition();
  const auto x = static_cast<float>(pointer.x);
  const auto y = static_cast<float>(pointer.y);
  DrawPicture(CursorPicture, x, y, x + 16, y + 32);
}

int DrawFrame() {
  ClearFrame(Black);
  BeginScene();
  DrawScreen();
  EndScene();
  // Returns whatever Present reports for the frame.
  return Present();
}

}  // namespace medivox
