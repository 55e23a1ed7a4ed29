#include "tests/platform/platform_test_support.h"

#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// From <sanitizer/allocator_interface.h>, which GCC's packages here do not ship.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "platform/graphics.h"
#include "platform/test_hooks.h"

namespace medivox::test {

TempWorkingFolder::TempWorkingFolder() : previous_(std::filesystem::current_path()) {
  // A name no other run has: create_directory fails on one that exists.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("medivox-platform-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("no temporary folder");
  std::filesystem::current_path(path_);
}

TempWorkingFolder::~TempWorkingFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}
}  // namespace

void WriteWavAs(const std::filesystem::path& file, std::uint32_t rate, int bits, int channels,
                std::uint32_t frames) {
  const auto frameBytes = static_cast<std::uint32_t>(bits / 8 * channels);
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 36 + frames * frameBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, rate);
  Put32(out, rate * frameBytes);
  Put16(out, frameBytes);
  Put16(out, static_cast<std::uint32_t>(bits));
  PutTag(out, "data");
  Put32(out, frames * frameBytes);
  out.resize(out.size() + static_cast<std::size_t>(frames) * frameBytes, bits == 8 ? 0x80 : 0);
  WriteBytes(file, out);
}

void WriteWav(const std::filesystem::path& file, int milliseconds) {
  constexpr std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 36 + samples * 2);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double wave = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(wave * 2000)));
  }
  WriteBytes(file, out);
}

void WriteSilentMp3(const std::filesystem::path& file, int frames) {
  // 128 kbit/s at 44.1 kHz, no padding: 417 bytes a frame.
  std::vector<std::uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x00};
    out.insert(out.end(), header, header + 4);
    out.resize(out.size() + 413, 0);
  }
  WriteBytes(file, out);
}

namespace {
std::atomic<std::size_t> heapPeak{0};
std::atomic<int> heapWatchers{0};

#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, std::size_t) {
  if (heapWatchers.load(std::memory_order_relaxed) == 0) return;
  const std::size_t now = __sanitizer_get_current_allocated_bytes();
  std::size_t peak = heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}
void OnFree(const volatile void*) {}
const bool hooked = [] {
  (void)__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return true;
}();
#endif
}  // namespace

PeakHeap::PeakHeap() {
#if defined(__SANITIZE_ADDRESS__)
  base_ = __sanitizer_get_current_allocated_bytes();
#endif
  heapPeak = base_;
  ++heapWatchers;
}

PeakHeap::~PeakHeap() {
  --heapWatchers;
}

bool PeakHeap::Available() {
#if defined(__SANITIZE_ADDRESS__)
  return hooked;
#else
  return false;
#endif
}

std::size_t PeakHeap::Peak() const {
  const std::size_t peak = heapPeak.load();
  return peak > base_ ? peak - base_ : 0;
}

Picture Solid(int width, int height, std::uint32_t argb) {
  return FromPixels(width, height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

Picture FromPixels(int width, int height, std::vector<std::uint32_t> argb) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.argb = std::move(argb);
  return picture;
}

void HeadlessGraphics::SetUp() {
  ASSERT_TRUE(StartPlatform());
  window_ = CreateGameWindow();
  ASSERT_NE(window_, nullptr);
  SetFullScreenAnswerForTest(FullScreenAnswer::No);
  SetFramePacingForTest(false);
  ASSERT_EQ(CreateGraphics(window_), 0);
  SetBlendState();
}

void HeadlessGraphics::TearDown() {
  ReleaseTextures();
  ReleaseGraphics();
  DestroyGameWindow(window_);
  StopPlatform();
  SetFullScreenAnswerForTest(FullScreenAnswer::Ask);
  SetFramePacingForTest(true);
}

}  // namespace medivox::test
