#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace medivox {

// Keys and mouse as the tests set them, read by the devices through their seams.
struct FakeInput {
  std::uint8_t keys[KeyCount] = {};
  MouseState mouse;

  void Hold(std::initializer_list<int> codes);
  void ReleaseAll();
  void HoldButton(bool held) { mouse.buttons[0] = held ? 0x80 : 0; }
};
extern FakeInput fakeInput;

// Points the keyboard and mouse devices at fakeInput, all released.
void UseFakeInput();

}  // namespace medivox
