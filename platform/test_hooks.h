#pragma once

// What tests and benchmarks reach into the platform with; the game never includes this.

#include <cstdint>
#include <string>
#include <vector>

namespace medivox {

struct Picture;
struct Texture;

// Clock: frozen at a value of the test's choosing until UseRealClock.
void SetTestClock(std::uint32_t milliseconds);
void AdvanceTestClock(std::uint32_t milliseconds);
void UseRealClock();

// Reports: recorded instead of shown.
void RecordReportsForTest(bool on);
std::vector<std::string> TakeShownErrors();
std::vector<std::string> TakeDebugOutput();

// Graphics: the 800x600 picture drawn so far in this frame (A8R8G8B8, row by row), and
// textures made from pixels put into slots, so a pixel tells which slot was drawn.
std::vector<std::uint32_t> ReadFramePixels();
Texture* CreateTextureForTest(int width, int height, const std::uint32_t* argb);
void SetTextureSlotForTest(int slot, Texture* texture);
// Answer the full-screen question without asking, and present at once instead of paced.
enum class FullScreenAnswer { Ask, Yes, No };
void SetFullScreenAnswerForTest(FullScreenAnswer answer);
void SetFramePacingForTest(bool on);
// How many frames have been put on the screen (repeats that were skipped are not).
std::uint64_t FramesShownForTest();

// Sound: the mixer channel the last effect started on, -1 when none has.
int MixerLastChannelForTest();

// Quit signals: forget one that came (the program never does).
void ClearQuitSignalForTest();

// Pictures: ".jpg" as JPEG (quality 0 to 100), else BMP; up to 8192 x 8192, beyond what
// LoadPicture takes.
bool SavePictureForTest(const std::string& filePath, const Picture& picture, int quality = 95);

}  // namespace medivox
