#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox::test {

// A fresh folder that is the working directory while the object lives, so the game's
// relative "media\..." paths land in it.
class TempWorkingFolder {
 public:
  TempWorkingFolder();
  ~TempWorkingFolder();
  TempWorkingFolder(const TempWorkingFolder&) = delete;
  TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

// 16-bit mono PCM at 22050 Hz of the given length: a quiet tone.
void WriteWav(const std::filesystem::path& file, int milliseconds);
// MPEG-1 layer III frames of silence, each with a valid header.
void WriteSilentMp3(const std::filesystem::path& file, int frames);

// A window with the graphics up: software renderer, presents unpaced, windowed.
class HeadlessGraphics : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  GameWindow* window_ = nullptr;
};

Picture Solid(int width, int height, std::uint32_t argb);
Picture FromPixels(int width, int height, std::vector<std::uint32_t> argb);

}  // namespace medivox::test
