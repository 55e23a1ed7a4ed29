#include "tests/app/app_support.h"

#include <algorithm>
#include <iterator>

namespace medivox {

FakeInput fakeInput;

namespace {
bool ReadKeys(std::uint8_t (&keys)[KeyCount]) {
  std::copy(std::begin(fakeInput.keys), std::end(fakeInput.keys), std::begin(keys));
  return true;
}

bool ReadMouse(Point, MouseState& state) {
  state = fakeInput.mouse;
  // Motion is reported once, as a device reports it relative to its last read.
  fakeInput.mouse.motionX = fakeInput.mouse.motionY = 0;
  return true;
}
}  // namespace

void FakeInput::Hold(std::initializer_list<int> codes) {
  for (int code : codes) keys[code] = 0x80;
}

void FakeInput::ReleaseAll() {
  std::fill(std::begin(keys), std::end(keys), std::uint8_t{0});
  mouse = MouseState{};
}

void UseFakeInput() {
  fakeInput.ReleaseAll();
  keyboardDevice.Init(ReadKeys);
  mouseDevice.Init(ReadMouse);
}

}  // namespace medivox
