#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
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
// PCM silence in any format: `frames` sample frames of `channels` samples of `bits` bits.
void WriteWavAs(const std::filesystem::path& file, std::uint32_t rate, int bits, int channels,
                std::uint32_t frames);
// MPEG-1 layer III frames of silence, each with a valid header.
void WriteSilentMp3(const std::filesystem::path& file, int frames);

// A window with the graphics up: software renderer, presents unpaced, windowed.
class HeadlessGraphics : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  GameWindow* window_ = nullptr;
};

// FIFOs for a test that reads them: should a reader block on one (in open or read), after
// a few seconds the FIFOs are opened for writing and closed again, which lets the reader go
// on with an empty file. The test fails on Jammed() instead of hanging.
class FifoUnjammer {
 public:
  explicit FifoUnjammer(std::vector<std::filesystem::path> fifos);
  ~FifoUnjammer();
  FifoUnjammer(const FifoUnjammer&) = delete;
  FifoUnjammer& operator=(const FifoUnjammer&) = delete;
  bool Jammed() const { return jammed_; }

 private:
  std::vector<std::filesystem::path> fifos_;
  std::atomic<bool> jammed_{false};
  std::jthread thread_;
};

// The most heap in use at once while it lives, beyond what was in use when it was made.
// Counted through AddressSanitizer's allocation hooks; Available() is false without it.
class PeakHeap {
 public:
  PeakHeap();
  ~PeakHeap();
  PeakHeap(const PeakHeap&) = delete;
  PeakHeap& operator=(const PeakHeap&) = delete;
  static bool Available();
  std::size_t Peak() const;

 private:
  std::size_t base_ = 0;
};

Picture Solid(int width, int height, std::uint32_t argb);
Picture FromPixels(int width, int height, std::vector<std::uint32_t> argb);

}  // namespace medivox::test
