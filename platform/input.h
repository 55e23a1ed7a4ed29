#pragma once

// Keyboard and mouse over the window, and the key table.

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace medivox {

struct GameWindow;

// Sets up the keyboard, then the mouse, over the window; 0 when both came up.
std::int32_t CreateInput(GameWindow* window);
void ReleaseInput();
// After the window went into or out of full screen: relative motion only in full screen.
void RefreshPointerMode();

// The key state the game sees from the system's state per scan code (indexed by USB
// usage, as SDL's scan codes are): one byte per set-1 key code, bit 7 set = held.
void KeysFromScancodes(const std::uint8_t* scancodeState, int count,
                       std::uint8_t (&keys)[KeyCount]);
// The motion that puts the pointer at the absolute position, clamped to the screen, and
// the buttons of a button mask (bit 0 the primary button).
MouseState MotionTowards(Point pointer, Point absolute, std::uint32_t buttonMask);

}  // namespace medivox
