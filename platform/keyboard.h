#pragma once

#include <cstdint>

namespace medivox {

// Key codes are PC set-1 scan codes; extended keys are 0x80 | code.
enum KeyCode : int {
  KeyEscape = 1,
  KeyQ = 16,
  KeyO = 24,
  KeyP = 25,
  KeyS = 31,
  KeyF = 33,
  KeyG = 34,
  KeyH = 35,
  KeyJ = 36,
  KeyLeft = 203,
  KeyRight = 205,
  KeyDown = 208,
};

inline constexpr int KeyCount = 256;

// Fills the whole key state (bit 7 set = held); false when the read failed.
using KeyStateSource = bool (*)(std::uint8_t (&keys)[KeyCount]);

struct KeyboardDevice {
  KeyStateSource device = nullptr;
  std::uint8_t keys[KeyCount] = {};
  bool ready = false;

  int Init(KeyStateSource source);
  // Each query reads the whole keyboard afresh; answers 0 or 1.
  int IsKeyDown(int code);
  int AnyKeyDown();
  void Release();

 private:
  bool Read();
};

extern KeyboardDevice keyboardDevice;

}  // namespace medivox
