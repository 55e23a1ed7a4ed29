// The platform layer alone, headless on the software renderer: loading the 26 pictures
// at their real sizes, and one busy frame of about 150 quads, drawn and presented.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/graphics.h"
#include "platform/pictures.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox {
namespace {

// The name and pixel size of one picture that Headless writes into the media folder before the
// platform starts.
struct File {
  const char* name;
  int width, height;
};

constexpr File Files[] = {
    {"host.jpg", 170, 100},         {"join.jpg", 170, 100},
    {"nogames.jpg", 580, 100},      {"foundgame.jpg", 580, 100},
    {"cursor.bmp", 16, 32},         {"waiting.jpg", 600, 160},
    {"background1.bmp", 800, 600},  {"bluevirus1.bmp", 128, 128},
    {"bluevirus2.bmp", 128, 128},   {"bluevirus3.bmp", 128, 128},
    {"redvirus1.bmp", 128, 128},    {"redvirus2.bmp", 128, 128},
    {"redvirus3.bmp", 128, 128},    {"yellowvirus1.bmp", 128, 128},
    {"yellowvirus3.bmp", 128, 128}, {"win.bmp", 580, 170},
    {"lose.bmp", 520, 200},         {"intro.jpg", 800, 600},
    {"hostjoin.jpg", 800, 600},     {"red.bmp", 32, 32},
    {"blue.bmp", 32, 32},           {"yellow.bmp", 32, 32},
    {"generic.bmp", 800, 600},      {"quit.bmp", 700, 100},
    {"single.bmp", 520, 150},
};

// Smooth shapes with a little noise, like drawn pictures, with keyed white around them.
Picture MakePicture(int width, int height, std::mt19937& random) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  // One ARGB word per pixel, row by row, so pixel (x, y) sits at y * width + x; the product is
  // taken in size_t.
  picture.argb.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 2;
      const int dy = y - height / 2;
      const bool outside = dx * dx * 4 > width * width || dy * dy * 4 > height * height;
      // Red rises from 0 at the left edge towards 255, plus noise from 0 to 7, kept to one byte: x
      // = 64 in a 128-wide picture gives 127 to 134.
      const auto r = static_cast<std::uint32_t>((x * 255 / width + random() % 8) & 0xFF);
      const auto g = static_cast<std::uint32_t>((y * 255 / height + random() % 8) & 0xFF);
      // Every pixel is opaque, with a fixed blue of 0x60; pixels outside the shape are pure white.
      picture.argb[static_cast<std::size_t>(y) * width + x] =
          outside ? 0xFFFFFFFFu : (0xFF000000u | r << 16 | g << 8 | 0x60u);
    }
  }
  return picture;
}

// A fixture built once per process: it makes a temporary folder of pictures, moves into it and
// opens a window and the software renderer.
struct Headless {
  std::filesystem::path folder;
  GameWindow* window = nullptr;
  bool up = false;

  Headless() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // mkdtemp replaces the six X's in place, so it needs the string's writable buffer.
    std::string name = (std::filesystem::temp_directory_path() / "medivox-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) return;
    folder = name;
    std::filesystem::create_directories(folder / "media");
    // A fixed seed, so every run writes the same pixels.
    std::mt19937 random(1);
    for (const File& file : Files) {
      SavePictureForTest((folder / "media" / file.name).string(),
                         MakePicture(file.width, file.height, random), 90);
    }
    // The working directory becomes the folder that holds the media folder just written.
    if (chdir(folder.c_str()) != 0 || !StartPlatform()) return;
    SetFullScreenAnswerForTest(FullScreenAnswer::No);
    SetFramePacingForTest(false);
    window = CreateGameWindow();
    // The benchmarks run only if the window exists and CreateGraphics returns 0.
    up = window != nullptr && CreateGraphics(window) == 0;
    SetBlendState();
  }
  ~Headless() {
    ReleaseTextures();
    ReleaseGraphics();
    DestroyGameWindow(window);
    StopPlatform();
    std::error_code ignored;
    // The non-throwing overload, because this destructor runs at process exit.
    std::filesystem::remove_all(folder, ignored);
  }
};

// A function-local static, so the fixture is built at the first benchmark that asks for it and is
// torn down at exit.
Headless& Setup() {
  static Headless headless;
  return headless;
}

void BM_LoadTextures(benchmark::State& state) {
  if (!Setup().up) return state.SkipWithError("no renderer");
  for (auto _ : state) {
    LoadTextures();
    // Keeps the load from being treated as unused work.
    benchmark::DoNotOptimize(TextureSlot(19));
  }
  int loaded = 0;
  // Counts the slots that hold a texture after the last load, reported as "slots".
  for (int slot = 0; slot < TextureSlots; ++slot) loaded += TextureSlot(slot) != nullptr;
  state.counters["slots"] = loaded;
}
BENCHMARK(BM_LoadTextures)->Unit(benchmark::kMillisecond);

// The playing screen at its busiest: background, a full board of cells with their links,
// the preview, three large viruses and the pointer.
int DrawBusyFrame(int pointer) {
  // Counts every quad handed to DrawQuad: 1 background, 120 cells, 12 links and 8 more, for 141.
  int quads = 0;
  const auto quad = [&quads](int slot, float l, float t, float r, float b, std::uint32_t c) {
    // A negative slot draws a plain quad in the given colour, with no texture.
    DrawQuad(slot < 0 ? nullptr : TextureSlot(slot), l, t, r, b, c, 0);
    ++quads;
  };
  ClearFrame(0xFF000000);
  BeginScene();
  quad(7, 0, 0, 800, 600, 0xFFFFFFFF);
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 15; ++row) {
      const float x = 272.0f + static_cast<float>(column * 32);
      const float y = 100.0f + static_cast<float>(row * 32);
      // The top six rows cycle slots 21 to 23 and the lower rows slots 11 to 13: column 2, row 3
      // gives 21 + 5 % 3 = 23.
      quad(row < 6 ? 21 + (column + row) % 3 : 11 + (column * row) % 3, x, y, x + 32, y + 32,
           0xFFFFFFFF);
      // Link bars only in columns 0 and 4 of the top six rows, reaching 6 pixels into the next
      // column.
      if (row < 6 && column % 4 == 0) quad(-1, x + 26, y + 6, x + 38, y + 26, 0xFFE03030);
    }
  }
  quad(21, 98, 162, 130, 194, 0xFFFFFFFF);
  quad(-1, 104, 188, 124, 194, 0xFFE03030);
  quad(22, 98, 194, 130, 226, 0xFFFFFFFF);
  quad(-1, 104, 194, 124, 200, 0xFF3030E0);
  quad(8, 50, 360, 178, 488, 0xFFFFFFFF);
  quad(11, 622, 120, 750, 248, 0xFFFFFFFF);
  quad(14, 622, 360, 750, 488, 0xFFFFFFFF);
  const auto px = static_cast<float>(pointer);
  quad(5, px, 300, px + 16, 332, 0xFFFFFFFF);
  EndScene();
  Present();
  return quads;
}

void BM_BusyFrame(benchmark::State& state) {
  if (!Setup().up) return state.SkipWithError("no renderer");
  LoadTextures();
  const std::uint64_t shownBefore = FramesShownForTest();
  int pointer = 0;
  int quads = 0;
  // The pointer alternates between 101 and 100, so no frame matches the one before it.
  for (auto _ : state) quads = DrawBusyFrame(100 + (++pointer % 2));  // a moved pointer
  state.counters["quads"] = quads;
  // kAvgIterations divides the number of frames shown by the iterations, giving frames shown per
  // draw.
  state.counters["shown"] = benchmark::Counter(
      static_cast<double>(FramesShownForTest() - shownBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_RepeatedFrame(benchmark::State& state) {
  if (!Setup().up) return state.SkipWithError("no renderer");
  LoadTextures();
  const std::uint64_t shownBefore = FramesShownForTest();
  // The same pointer every time, so each frame repeats the last; compare its "shown" counter with
  // BM_BusyFrame's.
  for (auto _ : state) DrawBusyFrame(100);
  state.counters["shown"] = benchmark::Counter(
      static_cast<double>(FramesShownForTest() - shownBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepeatedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace medivox
