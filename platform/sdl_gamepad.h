#pragma once

// Game controllers as keys.

#include <cstdint>

#include "platform/keyboard.h"

namespace medivox {

// Game controllers feed the same key states the keyboard does, so the rules and the
// screens read one thing. Controllers plugged in or pulled out while running are noticed.
void StartGamepads();
void StopGamepads();
// Adds the held state of the first attached controller's buttons to the keys.
void AddGamepadKeys(std::uint8_t (&keys)[KeyCount]);

}  // namespace medivox
