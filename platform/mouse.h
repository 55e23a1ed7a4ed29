#pragma once

// The mouse device and the pointer the game draws.

#include <cstdint>

namespace medivox {

inline constexpr int ScreenWidth = 800;
inline constexpr int ScreenHeight = 600;

struct MouseState {
  std::int32_t motionX = 0;
  std::int32_t motionY = 0;
  std::int32_t motionWheel = 0;
  std::uint8_t buttons[4] = {};  // bit 7 set = held
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Reads the motion since the last read and the buttons; false when the read failed.
// Gets the pointer as the game has it, so a source of absolute positions can report
// the motion that keeps the drawn pointer under the real one.
using MouseStateSource = bool (*)(Point pointer, MouseState& state);

struct MouseDevice {
  MouseStateSource device = nullptr;
  bool ready = false;
  MouseState state;
  std::int32_t x = 0;
  std::int32_t y = 0;

  int Init(MouseStateSource source);
  int Poll();
  void ApplyMotion();
  void MoveTo(std::int32_t toX, std::int32_t toY);
  Point GetPosition() const { return {x, y}; }
  // The button as the last Poll saw it; answers 0 or 1.
  int IsButtonDown(int index) const;
  void Release();
};

extern MouseDevice mouseDevice;

}  // namespace medivox
