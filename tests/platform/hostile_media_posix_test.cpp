// Media as a clumsy user or a hostile download leaves them: FIFOs, folders and devices under
// media names, forged and oversized pictures, sounds that would grow without end. Start-up
// must neither hang nor take memory without bound; a file it cannot use is a missing file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/random_generator.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/media_file.h"
#include "platform/pictures.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"
#include "tests/platform/platform_test_support.h"

namespace medivox {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::FifoUnjammer;
using test::PeakHeap;
using test::Solid;
using test::TempWorkingFolder;

constexpr std::size_t MiB = 1u << 20;

// --- Files that are not regular files ---------------------------------------------------

TEST(MediaFile, NonRegularFilesCountAsMissingAndNothingWaits) {
  TempWorkingFolder folder;
  FifoUnjammer fifos({"fifo.jpg", "fifo.bmp", "fifo.mp3", "fifo.wav"});
  std::filesystem::create_directory("folder.jpg");
  std::filesystem::create_symlink("/dev/zero", "zero.bmp");
  for (const char* name :
       {"fifo.jpg", "fifo.bmp", "fifo.mp3", "fifo.wav", "folder.jpg", "zero.bmp"}) {
    SCOPED_TRACE(name);
    Picture picture;
    EXPECT_FALSE(LoadPicture(name, picture));
    Bytes bytes;
    EXPECT_FALSE(ReadMediaFile(name, 1000, bytes));
    EXPECT_EQ(OpenMediaFile(name), nullptr);
  }
  EXPECT_FALSE(fifos.Jammed()) << "a read waited on a FIFO";

  // A regular file is read whole, within its bound; an empty one is no media either.
  test::WriteBytes("five.bin", {1, 2, 3, 4, 5});
  Bytes bytes;
  EXPECT_TRUE(ReadMediaFile("five.bin", 5, bytes));
  EXPECT_EQ(bytes, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_FALSE(ReadMediaFile("five.bin", 4, bytes));
  EXPECT_TRUE(bytes.empty());
  test::WriteBytes("empty.bin", {});
  EXPECT_FALSE(ReadMediaFile("empty.bin", 5, bytes));
}

class HostileTextureTest : public test::HeadlessGraphics {
 protected:
  TempWorkingFolder folder_;
};

TEST_F(HostileTextureTest, FifosFoldersAndDevicesLeaveTheirSlotsEmpty) {
  std::filesystem::create_directory("media");
  ASSERT_TRUE(SavePictureForTest("media/waiting.jpg", Solid(8, 8, 0xFF204060)));
  FifoUnjammer fifos({"media/intro.jpg", "media/cursor.bmp", "media/red.bmp"});
  std::filesystem::create_directory("media/host.jpg");
  std::filesystem::create_symlink("/dev/zero", "media/background1.bmp");
  LoadTextures();
  EXPECT_FALSE(fifos.Jammed()) << "start-up waited on a FIFO";
  for (int slot = 0; slot < TextureSlots; ++slot) {
    EXPECT_EQ(TextureSlot(slot) != nullptr, slot == 6) << slot;
  }
}

// --- Pictures: forged, corrupt, too large --------------------------------------------------

// The SOF marker's height and width, rewritten.
void SetJpegSize(Bytes& jpeg, int width, int height) {
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  FAIL() << "no SOF marker";
}

// A grey 8x8 progressive JPEG of one component with exactly `scans` valid scans: the DC
// scan and its refinements, then each AC coefficient alone, first and refined bit by bit.
Bytes ManyScanJpeg(int scans) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  out.insert(out.end(), 64, 1);
  const Bytes frame = {0xFF, 0xC2, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0};
  out.insert(out.end(), frame.begin(), frame.end());
  // One code of one bit, for symbol 0, in the DC table and in the AC table.
  Bytes tables = {0xFF, 0xC4, 0x00, 0x26};
  for (const std::uint8_t table : {std::uint8_t{0x00}, std::uint8_t{0x10}}) {
    tables.push_back(table);
    tables.push_back(1);
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0);
  }
  out.insert(out.end(), tables.begin(), tables.end());
  int made = 0;
  for (int coefficient = 0; coefficient < 64 && made < scans; ++coefficient) {
    for (int bit = 13; bit >= 0 && made < scans; --bit, ++made) {
      const int ah = bit == 13 ? 0 : bit + 1;
      const Bytes scan = {
          0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, static_cast<std::uint8_t>(coefficient),
          static_cast<std::uint8_t>(coefficient), static_cast<std::uint8_t>(ah << 4 | bit),
          // The one block: a 0 bit (symbol 0, or a refinement bit), padded.
          0x7F};
      out.insert(out.end(), scan.begin(), scan.end());
    }
  }
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

class HostilePictureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartPlatform()); }
  void TearDown() override { StopPlatform(); }
  TempWorkingFolder folder_;
};

// Each picture is refused, its slot left empty, without its claimed size ever allocated.
TEST_F(HostilePictureTest, ForgedCorruptAndOversizedJpegsAreRefused) {
  ASSERT_TRUE(SavePictureForTest("small.jpg", Solid(64, 48, 0xFF336699), 90));
  const Bytes small = test::ReadBytes("small.jpg");
  Picture picture;
  ASSERT_TRUE(LoadPicture("small.jpg", picture));

  Bytes forgedHuge = small;  // the file: 8192 x 8192 claimed, a proper end marker
  SetJpegSize(forgedHuge, 8192, 8192);
  Bytes forgedWithinBound = small;  // a size the game would take, but no data behind it
  SetJpegSize(forgedWithinBound, 2048, 2048);
  // Bytes between two header markers: libjpeg skips them with a warning ("extraneous bytes").
  Bytes junkBeforeMarker = small;
  for (std::size_t i = 2; i + 1 < junkBeforeMarker.size(); ++i) {
    if (junkBeforeMarker[i] == 0xFF && junkBeforeMarker[i + 1] == 0xDB) {
      junkBeforeMarker.insert(junkBeforeMarker.begin() + static_cast<std::ptrdiff_t>(i),
                              {0x12, 0x34, 0x56});
      break;
    }
  }
  ASSERT_EQ(junkBeforeMarker.size(), small.size() + 3);
  Bytes cutShort(small.begin(), small.end() - 40);
  cutShort.push_back(0xFF);
  cutShort.push_back(0xD9);

  struct Case {
    const char* name;
    Bytes bytes;
    std::size_t heapBound;  // the most the load may allocate at once
  };
  const Case cases[] = {
      {"forged-8192.jpg", forgedHuge, 1 * MiB},
      {"forged-2048.jpg", forgedWithinBound, 4 * static_cast<std::size_t>(MaxPicturePixels) + MiB},
      {"junk.jpg", junkBeforeMarker, 1 * MiB},
      {"cut.jpg", cutShort, 1 * MiB},
      {"scans.jpg", ManyScanJpeg(MaxJpegScans + 1), 1 * MiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(c.name, c.bytes);
    const PeakHeap heap;
    EXPECT_FALSE(LoadPicture(c.name, picture));
    EXPECT_TRUE(picture.argb.empty());
    if (PeakHeap::Available()) {
      EXPECT_LE(heap.Peak(), c.heapBound);
    }
  }

  // The scan limit, not the way the file is made, is what refuses it.
  test::WriteBytes("scans-ok.jpg", ManyScanJpeg(MaxJpegScans));
  ASSERT_TRUE(LoadPicture("scans-ok.jpg", picture));
  EXPECT_EQ(picture.width, 8);
  EXPECT_EQ(picture.argb[0], 0xFF808080u);
}

TEST_F(HostilePictureTest, ThePixelBoundHoldsForValidPicturesOfEitherFormat) {
  // Exactly the bound loads; one row more does not, whatever its sides.
  for (const char* name : {"bound.jpg", "bound.bmp"}) {
    ASSERT_TRUE(SavePictureForTest(name, Solid(2048, 2048, 0xFF808080), 50));
    Picture picture;
    EXPECT_TRUE(LoadPicture(name, picture)) << name;
    EXPECT_EQ(picture.argb.size(), static_cast<std::size_t>(MaxPicturePixels));
  }
  for (const char* name : {"over.jpg", "over.bmp", "wide.jpg", "wide.bmp"}) {
    const bool wide = name[0] == 'w';
    ASSERT_TRUE(
        SavePictureForTest(name, Solid(wide ? 8192 : 2048, wide ? 513 : 2049, 0xFF808080), 50));
    const PeakHeap heap;
    Picture picture;
    EXPECT_FALSE(LoadPicture(name, picture)) << name;
    if (PeakHeap::Available()) {
      EXPECT_LE(heap.Peak(), 1 * MiB) << name;
    }
  }
  // A lower bound for one load, as the texture table passes its budget.
  Picture picture;
  EXPECT_FALSE(LoadPicture("bound.jpg", picture, MaxPicturePixels - 1));
  EXPECT_TRUE(LoadPicture("bound.jpg", picture, MaxPicturePixels));
}

TEST_F(HostileTextureTest, TheTableStopsAtItsPixelBudget) {
  // Every slot's file is a picture of the largest size: only the first two in load order
  // (slots 0 and 4) fit the budget; the rest stay empty and are never decoded.
  static_assert(MaxTexturePixels == 2 * MaxPicturePixels);
  ASSERT_TRUE(SavePictureForTest("big.jpg", Solid(2048, 2048, 0xFF808080), 50));
  ASSERT_TRUE(SavePictureForTest("big.bmp", Solid(2048, 2048, 0xFF808080)));
  std::filesystem::create_directory("media");
  for (const char* name :
       {"host.jpg",       "join.jpg",         "nogames.jpg",      "foundgame.jpg",
        "cursor.bmp",     "waiting.jpg",      "background1.bmp",  "bluevirus1.bmp",
        "bluevirus2.bmp", "bluevirus3.bmp",   "redvirus1.bmp",    "redvirus2.bmp",
        "redvirus3.bmp",  "yellowvirus1.bmp", "yellowvirus3.bmp", "win.bmp",
        "lose.bmp",       "intro.jpg",        "hostjoin.jpg",     "red.bmp",
        "blue.bmp",       "yellow.bmp",       "generic.bmp",      "quit.bmp",
        "single.bmp"}) {
    const std::string kind = std::string(name).ends_with(".jpg") ? "big.jpg" : "big.bmp";
    std::filesystem::copy_file(kind, std::string("media/") + name);
  }
  const PeakHeap heap;
  LoadTextures();
  for (int slot = 0; slot < TextureSlots; ++slot) {
    EXPECT_EQ(TextureSlot(slot) != nullptr, slot == 0 || slot == 4) << slot;
  }
  // Two textures, and one picture with its decoder's buffers on the way; without the budget
  // it would be one texture a slot, 26 in all.
  if (PeakHeap::Available()) {
    EXPECT_LE(heap.Peak(), 4 * static_cast<std::size_t>(MaxTexturePixels) + 24 * MiB);
  }
}

// --- Sounds -------------------------------------------------------------------------------

class HostileSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordReportsForTest(true);
    soundBank = SoundBank{};
    saved_ = randomGenerator;
  }
  void TearDown() override {
    soundBank.Release();
    randomGenerator = saved_;
    RecordReportsForTest(false);
  }
  TempWorkingFolder folder_;
  RandomGenerator saved_;
};

TEST_F(HostileSoundTest, FifosAndFoldersAreSilentSlotsAndNoMusic) {
  for (const char* name : {"win", "attackstrong", "attack"}) {
    test::WriteWav(std::filesystem::path("media/wavs") / (std::string(name) + ".wav"), 300);
  }
  FifoUnjammer fifos({"media/wavs/lose.wav", "media/mp3/a.mp3"});
  std::filesystem::create_directories("media/wavs/clear.wav");
  soundBank.Init(MixerAudio());
  StartMusic("media\\mp3\\a.mp3");
  EXPECT_FALSE(fifos.Jammed()) << "start-up waited on a FIFO";
  EXPECT_EQ(soundBank.samples, (std::vector<std::uint32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(soundBank.music, 0u);
  // Missing, not "in an invalid mp3 format".
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{});
}

TEST_F(HostileSoundTest, SamplesThatWouldGrowPastTheirBoundAreSilent) {
  // lose: 1 kHz 8-bit mono, 400 KB: some 70 MB in the mixer's 44.1 kHz 16-bit stereo.
  test::WriteWavAs("media/wavs/lose.wav", 1000, 8, 1, 400'000);
  // win: a file past the size bound, though in the mixer's own format.
  test::WriteWavAs("media/wavs/win.wav", 44100, 16, 2, 800'000);
  // attackstrong: not a WAV at all (MP3 frames): the mixer would decode it whole.
  test::WriteSilentMp3("media/wavs/attackstrong.wav", 40);
  // attack: 8 kHz 8-bit mono, 1 s: fine. clear: 44.1 kHz 16-bit stereo, 2 s: fine.
  test::WriteWavAs("media/wavs/attack.wav", 8000, 8, 1, 8000);
  test::WriteWavAs("media/wavs/clear.wav", 44100, 16, 2, 88200);
  const PeakHeap heap;
  soundBank.Init(MixerAudio());
  EXPECT_EQ(soundBank.samples, (std::vector<std::uint32_t>{0, 0, 0, 1, 2}));
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{});
  if (PeakHeap::Available()) {
    EXPECT_LE(heap.Peak(), 24 * MiB);
  }
}

}  // namespace
}  // namespace medivox
