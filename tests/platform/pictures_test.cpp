/*
 * Tests picture loading, white keying and the texture table that loads media files into numbered
 * slots. PictureFilesTest writes BMP and JPEG files in a temporary working folder with
 * SavePictureForTest and reads them back with LoadPicture, including truncated, noisy and
 * oversized files that must fail. TextureTableTest runs on headless graphics. It writes files
 * under media/, calls LoadTextures, draws the slots and reads frame pixels back to check each slot
 * shows its own file.
 */
#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/graphics.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/platform/platform_test_support.h"

namespace medivox {
namespace {

using test::FromPixels;
using test::Solid;
using test::TempWorkingFolder;

// Largest absolute difference among the four 8-bit channels, e.g. 0xFF102030 against 0xFF132031
// gives max(0, 3, 0, 1) = 3. This is the tolerance measure for lossy JPEG.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {24, 16, 8, 0}) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

// Both formats in one place, since the loader tells them apart by their bytes.
class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartPlatform()); }
  void TearDown() override { StopPlatform(); }
  TempWorkingFolder folder_;
};

// BMP is lossless, so every pixel must match exactly, alpha included, and near-white 0xFFFEFFFF
// must not round to white.
TEST_F(PictureFilesTest, BmpDecodesToTheExactPixels) {
  const Picture source = FromPixels(3, 2,
                                    {0xFF000000, 0xFFFFFFFF, 0xFF123456,  //
                                     0xFFFEFFFF, 0xFF00FF00, 0xFF80C0E0});
  ASSERT_TRUE(SavePictureForTest("p.bmp", source));
  Picture loaded;
  ASSERT_TRUE(LoadPicture("p.bmp", loaded));
  EXPECT_EQ(loaded.width, 3);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.argb, source.argb);
}

TEST_F(PictureFilesTest, JpegDecodesToTheRightPixels) {
  // Flat 16x16 blocks survive compression almost unchanged.
  const std::uint32_t blocks[4] = {0xFFE02020, 0xFF20C040, 0xFF3050D0, 0xFFF0F0F0};
  Picture source = Solid(32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    // Block index is (y / 16) * 2 + x / 16, e.g. pixel (20, 5) falls in block 1.
    for (int x = 0; x < 32; ++x) source.argb[y * 32 + x] = blocks[(y / 16) * 2 + x / 16];
  }
  ASSERT_TRUE(SavePictureForTest("p.jpg", source, 100));
  Picture loaded;
  ASSERT_TRUE(LoadPicture("p.jpg", loaded));
  ASSERT_EQ(loaded.width, 32);
  ASSERT_EQ(loaded.height, 32);
  // Block centres are sampled, away from the edges where compression blurs neighbouring colours.
  for (int block = 0; block < 4; ++block) {
    const int x = (block % 2) * 16 + 8;
    const int y = (block / 2) * 16 + 8;
    EXPECT_LE(ChannelDistance(loaded.argb[y * 32 + x], blocks[block]), 6) << block;
  }
}

// Only 0xFFFFFFFF becomes 0x00000000; whites off by one in any channel, and already transparent
// white, stay as they are.
TEST_F(PictureFilesTest, KeyTurnsOnlyExactOpaqueWhiteTransparent) {
  Picture picture =
      FromPixels(6, 1, {0xFFFFFFFF, 0xFFFEFFFF, 0xFFFFFEFF, 0xFFFFFFFE, 0x00FFFFFF, 0xFF000000});
  KeyOutWhite(picture);
  EXPECT_EQ(picture.argb, (std::vector<std::uint32_t>{0x00000000, 0xFFFEFFFF, 0xFFFFFEFF,
                                                      0xFFFFFFFE, 0x00FFFFFF, 0xFF000000}));
}

TEST_F(PictureFilesTest, BrokenFilesLoadNothingAndCrashNothing) {
  // Noise, so that most of each file is picture data.
  std::mt19937 random(7);
  Picture source = Solid(64, 48, 0);
  for (auto& pixel : source.argb) pixel = 0xFF000000u | (random() & 0xFFFFFF);
  ASSERT_TRUE(SavePictureForTest("good.jpg", source));
  ASSERT_TRUE(SavePictureForTest("good.bmp", source));
  const auto jpeg = test::ReadBytes("good.jpg");
  const auto bmp = test::ReadBytes("good.bmp");
  Picture whole;
  // Both whole files must load, so any failure below comes from the damage alone.
  ASSERT_TRUE(LoadPicture("good.jpg", whole));
  ASSERT_TRUE(LoadPicture("good.bmp", whole));

  // Pads the given leading bytes with random bytes up to size, so noise.jpg and noise.bmp start
  // like their format and must be rejected further in.
  auto noise = [&random](std::vector<std::uint8_t> head, std::size_t size) {
    while (head.size() < size) head.push_back(static_cast<std::uint8_t>(random()));
    return head;
  };
  // A header that claims a picture far too big to allocate.
  std::vector<std::uint8_t> huge(bmp.begin(), bmp.begin() + 54);
  huge[18] = huge[19] = huge[20] = huge[22] = huge[23] = huge[24] = 0xFF;
  huge[21] = huge[25] = 0x0F;

  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"half.jpg", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}},
      {"header.jpg", {jpeg.begin(), jpeg.begin() + 20}},
      {"half.bmp", {bmp.begin(), bmp.begin() + bmp.size() / 2}},
      {"header.bmp", {bmp.begin(), bmp.begin() + 30}},
      {"huge.bmp", huge},
      {"noise.jpg", noise({0xFF, 0xD8}, 5000)},
      {"noise.bmp", noise({'B', 'M'}, 5000)},
      {"noise.bin", noise({}, 5000)},
      {"empty.jpg", {}},
  };
  // A fresh Picture per file, so an empty argb shows a failed load leaves nothing behind.
  for (const auto& [name, bytes] : files) {
    test::WriteBytes(name, bytes);
    Picture picture;
    EXPECT_FALSE(LoadPicture(name, picture)) << name;
    EXPECT_TRUE(picture.argb.empty()) << name;
  }
  Picture picture;
  // A missing file fails like a broken one.
  EXPECT_FALSE(LoadPicture("missing.bmp", picture));
}

// The table, loaded from files made here, read back through drawing.
class TextureTableTest : public test::HeadlessGraphics {
 protected:
  // Each slot drawn into its own 20x20 cell over the background; the cell's centre.
  static std::vector<std::uint32_t> DrawSlots(std::uint32_t background) {
    ClearFrame(background);
    BeginScene();
    for (int slot = 0; slot < TextureSlots; ++slot) {
      const auto x = static_cast<float>(slot * 20);
      DrawQuad(TextureSlot(slot), x, 0, x + 20, 20, 0xFFFFFFFF, 0);
    }
    EndScene();
    const std::vector<std::uint32_t> pixels = ReadFramePixels();
    std::vector<std::uint32_t> centres;
    // The cell centre sits at row 10, column slot * 20 + 10 of the 800-wide frame, e.g. slot 3
    // reads index 8070. Alpha is forced opaque so only colour is compared, and an empty read-back
    // yields no centres.
    for (int slot = 0; slot < TextureSlots && !pixels.empty(); ++slot) {
      centres.push_back(pixels[10 * 800 + slot * 20 + 10] | 0xFF000000u);
    }
    return centres;
  }

  TempWorkingFolder folder_;
};

// The file that LoadTextures must put into a slot. Slot 2 has no file, and slot 15 is checked
// apart because it shows slot 14's file.
struct SlotFile {
  int slot;
  const char* file;
};
constexpr SlotFile Files[] = {
    {0, "host.jpg"},        {1, "join.jpg"},          {3, "nogames.jpg"},
    {4, "foundgame.jpg"},   {5, "cursor.bmp"},        {6, "waiting.jpg"},
    {7, "background1.bmp"}, {8, "bluevirus1.bmp"},    {9, "bluevirus2.bmp"},
    {10, "bluevirus3.bmp"}, {11, "redvirus1.bmp"},    {12, "redvirus2.bmp"},
    {13, "redvirus3.bmp"},  {14, "yellowvirus1.bmp"}, {16, "yellowvirus3.bmp"},
    {17, "win.bmp"},        {18, "lose.bmp"},         {19, "intro.jpg"},
    {20, "hostjoin.jpg"},   {21, "red.bmp"},          {22, "blue.bmp"},
    {23, "yellow.bmp"},     {24, "generic.bmp"},      {25, "quit.bmp"},
    {26, "single.bmp"},
};

// A distinct colour per slot: red slot * 9, green 0x40, blue 255 - slot * 9, so slot 26 gives red
// 234 and blue 21, both within a byte.
std::uint32_t SlotColour(int slot) {
  return 0xFF000000u | (static_cast<std::uint32_t>(slot * 9) << 16) | (0x40u << 8) |
         static_cast<std::uint32_t>(255 - slot * 9);
}

TEST_F(TextureTableTest, EachSlotShowsItsOwnFile) {
  std::filesystem::create_directory("media");
  for (const SlotFile& f : Files) {
    ASSERT_TRUE(
        SavePictureForTest(std::string("media/") + f.file, Solid(8, 8, SlotColour(f.slot))));
  }
  LoadTextures();
  EXPECT_EQ(TextureSlot(2), nullptr);
  EXPECT_NE(TextureSlot(14), TextureSlot(15));  // the one file, loaded twice
  const std::uint32_t background = 0xFF00FF00;
  const std::vector<std::uint32_t> centres = DrawSlots(background);
  ASSERT_EQ(centres.size(), static_cast<std::size_t>(TextureSlots));
  for (const SlotFile& f : Files) {
    EXPECT_LE(ChannelDistance(centres[f.slot], SlotColour(f.slot)), 3) << f.file;
  }
  EXPECT_LE(ChannelDistance(centres[15], SlotColour(14)), 3);
  EXPECT_EQ(centres[2], 0xFFFFFFFFu);  // an empty slot shows the colour passed
}

// Only intro.jpg (slot 19) is whole. The truncated host.jpg and red.bmp leave slots 0 and 21
// empty, like every slot whose file is missing.
TEST_F(TextureTableTest, MissingOrBrokenFilesLeaveTheirSlotsEmpty) {
  std::filesystem::create_directory("media");
  ASSERT_TRUE(SavePictureForTest("media/intro.jpg", Solid(8, 8, 0xFF102030)));
  test::WriteBytes("media/host.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
  test::WriteBytes("media/red.bmp", {'B', 'M', 1, 2, 3});
  LoadTextures();
  for (int slot = 0; slot < TextureSlots; ++slot) {
    EXPECT_EQ(TextureSlot(slot) != nullptr, slot == 19) << slot;
  }
  ClearFrame(0xFF000000);
  // An empty slot draws the passed colour, so 0xFF336699 must appear at the quad's centre.
  DrawQuad(TextureSlot(0), 0, 0, 10, 10, 0xFF336699, 0);
  const auto pixels = ReadFramePixels();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[5 * 800 + 5] | 0xFF000000u, 0xFF336699u);
}

// Exact white on the keyed cursor slot shows the background, while the plain generic slot keeps
// it. Near-whites survive in both.
TEST_F(TextureTableTest, KeyedSlotsHideExactWhiteAndPlainSlotsKeepIt) {
  // Slot 5 (the cursor) is keyed, slot 24 (generic) is plain: same file content.
  const std::vector<std::uint32_t> pixels = {0xFFFFFFFF, 0xFFFEFFFF, 0xFFFFFFFE, 0xFF000000};
  std::filesystem::create_directory("media");
  ASSERT_TRUE(SavePictureForTest("media/cursor.bmp", FromPixels(4, 1, pixels)));
  ASSERT_TRUE(SavePictureForTest("media/generic.bmp", FromPixels(4, 1, pixels)));
  LoadTextures();
  const std::uint32_t background = 0xFF2060A0;
  ClearFrame(background);
  DrawQuad(TextureSlot(5), 0, 0, 4, 1, 0xFFFFFFFF, 0);
  DrawQuad(TextureSlot(24), 0, 1, 4, 2, 0xFFFFFFFF, 0);
  const auto frame = ReadFramePixels();
  ASSERT_FALSE(frame.empty());
  const std::vector<std::uint32_t> keyedRow(frame.begin(), frame.begin() + 4);
  // The second quad was drawn one row down, so its pixels start 800 entries in.
  const std::vector<std::uint32_t> plainRow(frame.begin() + 800, frame.begin() + 804);
  auto opaque = [](std::vector<std::uint32_t> row) {
    for (auto& p : row) p |= 0xFF000000u;
    return row;
  };
  EXPECT_EQ(opaque(keyedRow),
            (std::vector<std::uint32_t>{background, pixels[1], pixels[2], pixels[3]}));
  EXPECT_EQ(opaque(plainRow), pixels);
}

// Slots 3 and 4 hold one shared texture. Two releases in a row must empty every slot, the shared
// ones included, and LoadTextures must fill the table again afterwards.
TEST_F(TextureTableTest, ReleaseIsSafeTwiceAndEmptiesTheTable) {
  std::filesystem::create_directory("media");
  ASSERT_TRUE(SavePictureForTest("media/quit.bmp", Solid(2, 2, 0xFF0000FF)));
  LoadTextures();
  ASSERT_NE(TextureSlot(25), nullptr);
  const std::uint32_t red = 0xFFFF0000;
  Texture* shared = CreateTextureForTest(1, 1, &red);
  SetTextureSlotForTest(3, shared);
  SetTextureSlotForTest(4, shared);
  ReleaseTextures();
  ReleaseTextures();
  EXPECT_EQ(TextureSlot(25), nullptr);
  EXPECT_EQ(TextureSlot(3), nullptr);
  LoadTextures();  // loads again after a release
  EXPECT_NE(TextureSlot(25), nullptr);
}

}  // namespace
}  // namespace medivox
