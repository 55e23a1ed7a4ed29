#pragma once

// Key codes and the keyboard device the game reads.

#include <cstdint>

namespace medivox {

// Key codes are PC set-1 scan codes; extended keys are 0x80 | code.
enum KeyCode : int {
  KeyEscape = 1,
  KeyDigit1 = 2,  // then 2 to 9 and 0 in order
  KeyMinus = 12,
  KeyEquals = 13,
  KeyQ = 16,
  KeyY = 21,
  KeyO = 24,
  KeyP = 25,
  KeyReturn = 28,
  KeyS = 31,
  KeyF = 33,
  KeyG = 34,
  KeyH = 35,
  KeyJ = 36,
  KeyZ = 44,
  KeyX = 45,
  KeyC = 46,
  KeyN = 49,
  KeyM = 50,
  KeyLeftAlt = 56,
  KeyKeypadMinus = 74,
  KeyKeypadPlus = 78,
  KeyF11 = 87,
  KeyKeypadEnter = 0x80 | 28,
  KeyRightAlt = 0x80 | 56,
  KeyUp = 0x80 | 72,
  KeyLeft = 0x80 | 75,
  KeyRight = 0x80 | 77,
  KeyDown = 0x80 | 80,
};

inline constexpr int KeyCount = 256;

// Fills the whole key state (bit 7 set = held); false when the read failed.
using KeyStateSource = bool (*)(std::uint8_t (&keys)[KeyCount]);

struct KeyboardDevice {
  KeyStateSource device = nullptr;
  std::uint8_t keys[KeyCount] = {};
  bool ready = false;

  int Init(KeyStateSource source);
  // Each query reads the whole keyboard afresh; answers 0 or 1. The keys players reach for
  // to turn count as the game's own: Up and X as G, Z as F.
  int IsKeyDown(int code);
  int AnyKeyDown();
  void Release();

 private:
  bool Read();
};

extern KeyboardDevice keyboardDevice;

}  // namespace medivox
