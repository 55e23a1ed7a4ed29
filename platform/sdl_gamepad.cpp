// Game controllers mapped onto the game's keys.

#include "platform/sdl_gamepad.h"

#include <SDL.h>

namespace medivox {

namespace {

// Past a third of the stick's travel counts as pressed, so a resting stick that drifts
// a little presses nothing.
constexpr Sint16 StickThreshold = 12000;

bool started = false;
SDL_GameController* pad = nullptr;

struct ButtonKey {
  SDL_GameControllerButton button;
  int key;
};
// A turns clockwise and chooses on the menus, B turns the other way, Start pauses or leaves
// a menu screen, Back quits where Q does.
constexpr ButtonKey ButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},
    {SDL_CONTROLLER_BUTTON_A, KeyG},
    {SDL_CONTROLLER_BUTTON_A, KeyReturn},
    {SDL_CONTROLLER_BUTTON_B, KeyF},
    {SDL_CONTROLLER_BUTTON_START, KeyEscape},
    {SDL_CONTROLLER_BUTTON_BACK, KeyQ},
};

// The first controller there is; a pulled-out one is let go.
SDL_GameController* AttachedPad() {
  if (pad != nullptr && SDL_GameControllerGetAttached(pad) == SDL_TRUE) return pad;
  if (pad != nullptr) SDL_GameControllerClose(pad);
  pad = nullptr;
  for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i) {
    if (SDL_IsGameController(i) == SDL_TRUE) pad = SDL_GameControllerOpen(i);
  }
  return pad;
}

void Press(std::uint8_t (&keys)[KeyCount], int key) {
  keys[key] |= 0x80;
}

}  // namespace

void StartGamepads() {
  if (started) return;
  started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started) return;
  // Read as device state like the keys: their events would crowd the one-event-a-pass queue.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
}

void StopGamepads() {
  if (!started) return;
  if (pad != nullptr) SDL_GameControllerClose(pad);
  pad = nullptr;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started = false;
}

void AddGamepadKeys(std::uint8_t (&keys)[KeyCount]) {
  if (!started) return;
  // With their events ignored, controllers are only polled (and plugged in) from here.
  SDL_GameControllerUpdate();
  SDL_GameController* controller = AttachedPad();
  if (controller == nullptr) return;
  for (const ButtonKey& map : ButtonKeys) {
    if (SDL_GameControllerGetButton(controller, map.button) != 0) Press(keys, map.key);
  }
  const Sint16 x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  if (x < -StickThreshold) Press(keys, KeyLeft);
  if (x > StickThreshold) Press(keys, KeyRight);
  if (y > StickThreshold) Press(keys, KeyDown);
  if (y < -StickThreshold) Press(keys, KeyUp);
}

}  // namespace medivox
