// The keyboard device: whole-state reads, and the turn keys' aliases.

#include "platform/keyboard.h"

namespace medivox {

KeyboardDevice keyboardDevice;

int KeyboardDevice::Init(KeyStateSource source) {
  device = source;
  ready = source != nullptr;
  return ready ? 0 : -1;
}

// Each call overwrites the whole table from the source, so the aliases set below never outlive the
// real keys that caused them.
bool KeyboardDevice::Read() {
  if (!ready || !device(keys)) return false;
  constexpr std::uint8_t Held = 0x80;
  // The aliases only set bits, so a G or F that is really held stays held.
  if (((keys[KeyUp] | keys[KeyX]) & Held) != 0) keys[KeyG] |= Held;
  if ((keys[KeyZ] & Held) != 0) keys[KeyF] |= Held;
  return true;
}

int KeyboardDevice::IsKeyDown(int code) {
  // A code outside 0 to 255 answers 0 without reading. Extended codes such as KeyUp (0x80 | 72 =
  // 200) fall inside that range.
  if (code < 0 || code >= KeyCount || !Read()) return 0;
  return (keys[code] & 0x80) != 0 ? 1 : 0;
}

int KeyboardDevice::AnyKeyDown() {
  if (!Read()) return 0;
  // This runs after Read, so the alias bits count too, though only a real key could have set them.
  for (std::uint8_t key : keys) {
    if ((key & 0x80) != 0) return 1;
  }
  return 0;
}

void KeyboardDevice::Release() {
  device = nullptr;
  ready = false;
}

}  // namespace medivox
