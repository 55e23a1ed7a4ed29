#include "tests/platform/platform_test_support.h"

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/graphics.h"
#include "platform/test_hooks.h"

namespace medivox::test {

namespace {
// Headless whoever starts the binary; a driver chosen outside still wins.
const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace

TempWorkingFolder::TempWorkingFolder() : previous_(std::filesystem::current_path()) {
  std::string name = (std::filesystem::temp_directory_path() / "medivox-platform-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = name;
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
