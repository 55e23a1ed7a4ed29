/*
 * Renders into an 800x600 headless window and reads the back buffer to check quad drawing. The
 * checks cover exact texel placement at 1:1 and stretched, colour modulation and alpha blending,
 * and culling of quads with one axis flipped. They also cover draw order, texture regions,
 * skipping of unchanged frames, frame pacing and full-screen mode. A frame goes ClearFrame,
 * BeginScene, draws, then EndScene and ReadFramePixels through the fixture helpers, with Present
 * where the test needs the frame shown. The last test, without a device, checks that every call
 * does nothing and that releases may repeat.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl_window_internal.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/platform/platform_test_support.h"

namespace medivox {
namespace {

// The picture size every test expects; At indexes rows of W pixels.
constexpr int W = 800;
constexpr int H = 600;

std::string Hex(std::uint32_t value) {
  char text[16];
  // Eight upper-case hex digits, alpha first, for failure messages.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// Colour channels within the tolerance; the back buffer's own alpha is not compared.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 0) {
  // Red, green and blue are compared one at a time as signed ints, so the difference is checked
  // both ways.
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (a - e > tolerance || e - a > tolerance) {
      return ::testing::AssertionFailure()
             << Hex(actual) << " is not " << Hex(expected) << " +-" << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

class GraphicsTest : public test::HeadlessGraphics {
 protected:
  static void StartFrame(std::uint32_t background = 0xFF000000) {
    ClearFrame(background);
    BeginScene();
  }
  static std::vector<std::uint32_t> Finish() {
    EndScene();
    std::vector<std::uint32_t> pixels = ReadFramePixels();
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(W) * H);
    // After the failure is recorded, a wrong-sized readback is replaced with zeros so later At
    // calls stay in bounds.
    if (pixels.size() != static_cast<std::size_t>(W) * H) pixels.assign(W * H, 0);
    return pixels;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * W + x];
  }
};

TEST_F(GraphicsTest, WindowedModeGivesAnExact800By600Picture) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_->window, &width, &height);
  EXPECT_EQ(width, W);
  EXPECT_EQ(height, H);
  StartFrame(0xFF102030);
  EXPECT_TRUE(Near(At(Finish(), 799, 599), 0xFF102030));
}

TEST_F(GraphicsTest, TexturedQuadAtOneToOneAndStretched) {
  std::vector<std::uint32_t> pattern(16);
  // i * 0x0F0D0B gives each of the 16 texels its own colour; i = 15 gives 0xE1C3A5, so no channel
  // carries into the next.
  for (std::uint32_t i = 0; i < 16; ++i) pattern[i] = 0xFF000000u | (i * 0x0F0D0B);
  Texture* four = CreateTextureForTest(4, 4, pattern.data());
  const std::uint32_t quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  Texture* two = CreateTextureForTest(2, 2, quarters);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(two, nullptr);

  StartFrame();
  // A 4x4 texture into a 4x4 rectangle: one texel per pixel, covering pixels 10 to 13 on each
  // axis.
  DrawQuad(four, 10, 10, 14, 14, 0xFFFFFFFF, 0);
  // A 2x2 texture stretched to 200x100, so each texel covers a 100x50 block.
  DrawQuad(two, 100, 100, 300, 200, 0xFFFFFFFF, 0);
  const auto pixels = Finish();

  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(At(pixels, 10 + x, 10 + y), pattern[y * 4 + x]));
  }
  // The right and bottom edges are exclusive: pixel 14 lies outside the quad, 13 inside.
  EXPECT_TRUE(Near(At(pixels, 9, 10), 0xFF000000));
  EXPECT_TRUE(Near(At(pixels, 14, 13), 0xFF000000));
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  // Probes the corners of each quarter and one pixel beyond each edge: the quarters run x 100-199
  // and 200-299, y 100-149 and 150-199.
  for (const Probe& p :
       {Probe{100, 100, quarters[0]}, Probe{199, 149, quarters[0]}, Probe{200, 100, quarters[1]},
        Probe{299, 149, quarters[1]}, Probe{100, 150, quarters[2]}, Probe{199, 199, quarters[2]},
        Probe{200, 150, quarters[3]}, Probe{299, 199, quarters[3]}, Probe{99, 150, 0xFF000000},
        Probe{300, 150, 0xFF000000}, Probe{150, 99, 0xFF000000}, Probe{150, 200, 0xFF000000}}) {
    EXPECT_TRUE(Near(At(pixels, p.x, p.y), p.colour)) << p.x << "," << p.y;
  }
}

TEST_F(GraphicsTest, ColourModulatesAndAlphaBlendsOverTheBackground) {
  // Each result is texel times colour per channel over 255, blended over blue by the product's
  // alpha. 0x80 grey times 0xFF8000 gives 0x804000. Alpha 0x80 times alpha 0x80 gives about 0x40,
  // so white lands as 0x40, 0x40 and 0x40 + 0xBF = 0xFF in blue.
  struct Case {
    std::uint32_t texel;  // 0: a flat quad
    std::uint32_t colour;
    std::uint32_t expected;
  };
  // Drawn over opaque blue.
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFF808080, 0xFFFF8000, 0xFF804000},
      {0xFFFFFFFF, 0x80FF0000, 0xFF80007F}, {0x80FFFFFF, 0x80FFFFFF, 0xFF4040FF},
      {0x00FFFFFF, 0xFFFFFFFF, 0xFF0000FF}, {0, 0xFF336699, 0xFF336699},
      {0, 0x8000FF00, 0xFF00807F},          {0, 0x00FFFFFF, 0xFF0000FF},
  };
  StartFrame(0xFF0000FF);
  // Quads sit side by side, 10 pixels wide each, and are checked at their centres (x + 5, 5) with
  // a tolerance of 2 for rounding.
  int x = 0;
  for (const Case& c : cases) {
    Texture* texture = c.texel == 0 ? nullptr : CreateTextureForTest(1, 1, &c.texel);
    DrawQuad(texture, static_cast<float>(x), 0, static_cast<float>(x + 10), 10, c.colour, 0);
    x += 10;
  }
  const auto pixels = Finish();
  x = 0;
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(At(pixels, x + 5, 5), c.expected, 2))
        << "texel " << Hex(c.texel) << " colour " << Hex(c.colour);
    x += 10;
  }
}

TEST_F(GraphicsTest, QuadWithExactlyOneAxisFlippedIsCulled) {
  const std::uint32_t quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  Texture* texture = CreateTextureForTest(2, 2, quarters);
  struct Case {
    float left, top, right, bottom;
    bool drawn;
  };
  // Swapping only left and right, or only top and bottom, reverses the winding and the quad is
  // dropped; swapping both keeps the winding.
  const Case cases[] = {
      {100, 100, 200, 200, true},
      {200, 100, 100, 200, false},
      {100, 200, 200, 100, false},
      {200, 200, 100, 100, true},
  };
  for (const Case& c : cases) {
    StartFrame();
    DrawQuad(texture, c.left, c.top, c.right, c.bottom, 0xFFFFFFFF, 0);
    // A flat quad 300 pixels to the right with the same corners shows that untextured quads follow
    // the same culling.
    DrawQuad(nullptr, c.left + 300, c.top, c.right + 300, c.bottom, 0xFFFFFFFF, 0);
    const auto pixels = Finish();
    EXPECT_EQ(Near(At(pixels, 150, 150), 0xFF000000), !c.drawn) << c.left << "," << c.top;
    EXPECT_EQ(Near(At(pixels, 450, 150), 0xFFFFFFFF), c.drawn) << c.left << "," << c.top;
    if (c.drawn && c.left > c.right) {
      // Both axes flipped: the picture is turned half round.
      EXPECT_TRUE(Near(At(pixels, 120, 120), quarters[3]));
      EXPECT_TRUE(Near(At(pixels, 180, 180), quarters[0]));
    }
    Present();
  }
}

TEST_F(GraphicsTest, FullScreenQuadCoversTheBackBufferExactly) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Red holds x's low byte, green y's low byte and blue the high bits of x and y, so every
      // pixel has its own colour and any one-pixel shift is counted.
      picture[static_cast<std::size_t>(y) * W + x] =
          0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) |
          (static_cast<std::uint32_t>(y & 0xFF) << 8) |
          static_cast<std::uint32_t>((x >> 8) | (y >> 8) << 4);
    }
  }
  Texture* whole = CreateTextureForTest(W, H, picture.data());
  const std::uint32_t grey = 0xFF7F7F7F;
  Texture* small = CreateTextureForTest(1, 1, &grey);
  ASSERT_NE(whole, nullptr);

  StartFrame(0xFFFF00FF);
  DrawQuad(whole, 0, 0, W, H, 0xFFFFFFFF, 0);
  auto pixels = Finish();
  int wrong = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    wrong += ((pixels[i] ^ picture[i]) & 0xFFFFFF) != 0;
  EXPECT_EQ(wrong, 0);

  StartFrame(0xFFFF00FF);
  // A 1x1 texture stretched over the whole back buffer must give grey on every pixel.
  DrawQuad(small, 0, 0, W, H, 0xFFFFFFFF, 0);
  pixels = Finish();
  wrong = 0;
  for (std::uint32_t pixel : pixels) wrong += ((pixel ^ grey) & 0xFFFFFF) != 0;
  EXPECT_EQ(wrong, 0);
}

TEST_F(GraphicsTest, QuadsLandInCallOrder) {
  StartFrame();
  DrawQuad(nullptr, 0, 0, 100, 100, 0xFFFF0000, 0);
  DrawQuad(nullptr, 50, 50, 150, 150, 0xFF00FF00, 0);
  auto pixels = ReadFramePixels();  // mid-frame reads see what was drawn so far
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(W) * H);
  EXPECT_TRUE(Near(At(pixels, 75, 75), 0xFF00FF00));
  // Drawn last, the small blue quad covers 75,75, where green was already drawn over red.
  DrawQuad(nullptr, 60, 60, 90, 90, 0xFF0000FF, 0);
  pixels = Finish();
  EXPECT_TRUE(Near(At(pixels, 25, 25), 0xFFFF0000));
  EXPECT_TRUE(Near(At(pixels, 75, 75), 0xFF0000FF));
  EXPECT_TRUE(Near(At(pixels, 120, 120), 0xFF00FF00));
}

TEST_F(GraphicsTest, RepeatedFrameIsNotShownAgainUnlessTheWindowChanged) {
  // One complete frame with a single quad, presented, so the shown-frame counter can be compared
  // between calls.
  const auto frame = [](std::uint32_t colour) {
    ClearFrame(0xFF000000);
    BeginScene();
    DrawQuad(nullptr, 10, 10, 20, 20, colour, 0);
    EndScene();
    Present();
  };
  frame(0xFFFF0000);
  const std::uint64_t first = FramesShownForTest();
  frame(0xFFFF0000);
  // Identical content and no window event: Present does not show the frame again.
  EXPECT_EQ(FramesShownForTest(), first);
  frame(0xFF00FF00);
  EXPECT_EQ(FramesShownForTest(), first + 1);
  // An expose event makes the next identical frame show; a move event, below, does not.
  NoteWindowChanged(SDL_WINDOWEVENT_EXPOSED);
  frame(0xFF00FF00);
  EXPECT_EQ(FramesShownForTest(), first + 2);
  NoteWindowChanged(SDL_WINDOWEVENT_MOVED);
  frame(0xFF00FF00);
  EXPECT_EQ(FramesShownForTest(), first + 2);
  // The skipped frame still reads back as drawn.
  ClearFrame(0xFF000000);
  DrawQuad(nullptr, 10, 10, 20, 20, 0xFF00FF00, 0);
  EXPECT_TRUE(Near(At(Finish(), 15, 15), 0xFF00FF00));
}

// A strip of four cells, one glyph each: a region draws just its own cells, texel for texel
// at 1:1, and a frame that differs only in the region is a new frame.
TEST_F(GraphicsTest, RegionDrawsOnlyItsPartOfTheTexture) {
  const std::uint32_t cells[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  Texture* strip = CreateTextureForTest(4, 1, cells);
  ASSERT_NE(strip, nullptr);
  struct Case {
    float u0, u1;
    std::vector<std::uint32_t> expected;  // left to right, one per texel drawn
  };
  const Case cases[] = {
      {0.0f, 0.25f, {cells[0]}},
      {0.75f, 1.0f, {cells[3]}},
      {0.25f, 0.75f, {cells[1], cells[2]}},
      {0.0f, 1.0f, {cells[0], cells[1], cells[2], cells[3]}},
  };
  for (const Case& c : cases) {
    StartFrame();
    // Each texel 10 pixels wide.
    const auto width = static_cast<float>(10 * c.expected.size());
    DrawQuadRegion(strip, 100, 100, 100 + width, 120, c.u0, 0, c.u1, 1, 0xFFFFFFFF);
    const auto pixels = Finish();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const int x = 100 + static_cast<int>(10 * i);
      // Both the first column of each texel's block and its last pixel at the bottom row are
      // checked, so any half-texel offset shows.
      EXPECT_TRUE(Near(At(pixels, x, 110), c.expected[i])) << c.u0 << " texel " << i;
      EXPECT_TRUE(Near(At(pixels, x + 9, 119), c.expected[i])) << c.u0 << " texel " << i;
    }
    // The pixel just past the right edge stays black.
    EXPECT_TRUE(Near(At(pixels, 100 + static_cast<int>(width), 110), 0xFF000000));
    Present();
  }

  const auto frame = [&](float u0) {
    ClearFrame(0xFF000000);
    BeginScene();
    DrawQuadRegion(strip, 10, 10, 20, 20, u0, 0, u0 + 0.25f, 1, 0xFFFFFFFF);
    EndScene();
    Present();
  };
  frame(0.0f);
  const std::uint64_t first = FramesShownForTest();
  frame(0.0f);
  EXPECT_EQ(FramesShownForTest(), first);
  // Only the u range differs from the previous frame, yet this frame is shown.
  frame(0.25f);
  EXPECT_EQ(FramesShownForTest(), first + 1) << "another glyph at the same place is a new frame";
}

TEST_F(GraphicsTest, PresentKeepsToTheDisplayPace) {
  // Pacing is turned on only for this test; seven presents make six intervals.
  SetFramePacingForTest(true);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 7; ++i) {
    ClearFrame(0xFF000000);
    Present();  // repeats: nothing to draw, still paced
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Six intervals at no more than 60 a second, with a little slack for a faster display.
  EXPECT_GE(elapsed, std::chrono::milliseconds(45));
}

TEST_F(GraphicsTest, FullScreenAnswerKeepsThePictureAt800By600) {
  // Graphics are released and created again because the full-screen answer must be set before
  // CreateGraphics.
  ReleaseGraphics();
  SetFullScreenAnswerForTest(FullScreenAnswer::Yes);
  ASSERT_EQ(CreateGraphics(window_), 0);
  // The window is desktop-sized full screen, yet drawing still maps onto 800x600: a quad at
  // 790-800 lands in the bottom-right corner and 785 stays black.
  EXPECT_NE(SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  StartFrame();
  DrawQuad(nullptr, 790, 590, 800, 600, 0xFF00FF00, 0);
  const auto pixels = Finish();
  EXPECT_TRUE(Near(At(pixels, 795, 595), 0xFF00FF00));
  EXPECT_TRUE(Near(At(pixels, 785, 595), 0xFF000000));
  Present();

  // Back to a window: its drawable area is 800x600 again.
  ReleaseGraphics();
  SetFullScreenAnswerForTest(FullScreenAnswer::No);
  ASSERT_EQ(CreateGraphics(window_), 0);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_->window, &width, &height);
  EXPECT_EQ(SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(width, W);
  EXPECT_EQ(height, H);
}

TEST(GraphicsWithoutDevice, EverythingIsInertAndReleasesAreSafe) {
  ASSERT_TRUE(StartPlatform());
  // A null window and a GameWindow without an SDL window both make CreateGraphics return E_FAIL.
  EXPECT_EQ(CreateGraphics(nullptr), E_FAIL);
  GameWindow empty;
  EXPECT_EQ(CreateGraphics(&empty), E_FAIL);
  ReleaseTextures();
  ClearFrame(0xFF000000);
  DrawQuad(nullptr, 0, 0, 10, 10, 0xFFFFFFFF, 0);
  // Without a device, Present returns 0 and the readback is empty.
  EXPECT_EQ(Present(), 0);
  EXPECT_TRUE(ReadFramePixels().empty());
  EXPECT_EQ(CreateTextureForTest(1, 1, nullptr), nullptr);
  LoadTextures();
  // LoadTextures without a device leaves every slot empty.
  for (int slot = 0; slot < TextureSlots; ++slot) EXPECT_EQ(TextureSlot(slot), nullptr);
  ReleaseTextures();
  // The releases are each called twice in a row, and neither call may fail.
  ReleaseTextures();
  ReleaseGraphics();
  ReleaseGraphics();
  StopPlatform();
}

}  // namespace
}  // namespace medivox
