// Keyboard and mouse over SDL: the key table, the pointer under the real one.

#include <SDL.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/report.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_window_internal.h"

namespace medivox {

namespace {

struct KeyName {
  int code;  // set-1 scan code, extended keys 0x80 | code
  SDL_Scancode scancode;
};

constexpr KeyName KeyTable[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH},
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {0x80 | 28, SDL_SCANCODE_KP_ENTER},
    {0x80 | 29, SDL_SCANCODE_RCTRL},
    {0x80 | 53, SDL_SCANCODE_KP_DIVIDE},
    {0x80 | 55, SDL_SCANCODE_PRINTSCREEN},
    {0x80 | 56, SDL_SCANCODE_RALT},
    {0x80 | 69, SDL_SCANCODE_PAUSE},
    {0x80 | 71, SDL_SCANCODE_HOME},
    {0x80 | 72, SDL_SCANCODE_UP},
    {0x80 | 73, SDL_SCANCODE_PAGEUP},
    {0x80 | 75, SDL_SCANCODE_LEFT},
    {0x80 | 77, SDL_SCANCODE_RIGHT},
    {0x80 | 79, SDL_SCANCODE_END},
    {0x80 | 80, SDL_SCANCODE_DOWN},
    {0x80 | 81, SDL_SCANCODE_PAGEDOWN},
    {0x80 | 82, SDL_SCANCODE_INSERT},
    {0x80 | 83, SDL_SCANCODE_DELETE},
    {0x80 | 91, SDL_SCANCODE_LGUI},
    {0x80 | 92, SDL_SCANCODE_RGUI},
    {0x80 | 93, SDL_SCANCODE_APPLICATION},
};

SDL_Window* inputWindow = nullptr;
bool relativeMouse = false;
// Where SDL put the pointer before any motion reached the window, and whether one has.
Point stalePosition;
bool sawMotion = false;

bool ReadKeys(std::uint8_t (&keys)[KeyCount]) {
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr) return false;
  KeysFromScancodes(state, count, keys);
  AddGamepadKeys(keys);
  return true;
}

std::uint32_t ButtonsOf(Uint32 sdlButtons) {
  // Primary, secondary, middle, first extra: the order of the game's button bytes.
  std::uint32_t mask = 0;
  if ((sdlButtons & SDL_BUTTON_LMASK) != 0) mask |= 1u;
  if ((sdlButtons & SDL_BUTTON_RMASK) != 0) mask |= 2u;
  if ((sdlButtons & SDL_BUTTON_MMASK) != 0) mask |= 4u;
  if ((sdlButtons & SDL_BUTTON_X1MASK) != 0) mask |= 8u;
  return mask;
}

// The window shows the 800x600 picture scaled and centred.
Point ToScreen(int windowX, int windowY) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(inputWindow, &width, &height);
  if (width <= 0 || height <= 0 || (width == ScreenWidth && height == ScreenHeight)) {
    return {windowX, windowY};
  }
  const double scale = std::min(static_cast<double>(width) / ScreenWidth,
                                static_cast<double>(height) / ScreenHeight);
  const double left = (width - ScreenWidth * scale) / 2;
  const double top = (height - ScreenHeight * scale) / 2;
  return {static_cast<std::int32_t>((windowX - left) / scale),
          static_cast<std::int32_t>((windowY - top) / scale)};
}

bool ReadMouse(Point pointer, MouseState& state) {
  if (inputWindow == nullptr) return false;
  SDL_PumpEvents();
  if (relativeMouse) {
    int dx = 0;
    int dy = 0;
    const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    state = MotionTowards(pointer, pointer, ButtonsOf(buttons));
    state.motionX = dx;
    state.motionY = dy;
    return true;
  }
  // Away from the window the last position SDL saw is stale: no motion, no buttons.
  if (SDL_GetMouseFocus() != inputWindow) {
    state = MouseState{};
    return true;
  }
  int x = 0;
  int y = 0;
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  // SDL's position is only as fresh as its last motion event, which can date from before
  // the window grew to its size. Until a motion comes, ask the system where the pointer is
  // (SDL keeps that answer too, so it serves only until then).
  if (!sawMotion && (x != stalePosition.x || y != stalePosition.y)) sawMotion = true;
  if (!sawMotion) {
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(inputWindow, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
  }
  state = MotionTowards(pointer, ToScreen(x, y), ButtonsOf(buttons));
  return true;
}

}  // namespace

void KeysFromScancodes(const std::uint8_t* scancodeState, int count,
                       std::uint8_t (&keys)[KeyCount]) {
  std::fill(std::begin(keys), std::end(keys), std::uint8_t{0});
  if (scancodeState == nullptr) return;
  for (const KeyName& key : KeyTable) {
    if (key.scancode < count && scancodeState[key.scancode] != 0) keys[key.code] = 0x80;
  }
}

MouseState MotionTowards(Point pointer, Point absolute, std::uint32_t buttonMask) {
  MouseState state;
  const std::int32_t x = std::clamp<std::int32_t>(absolute.x, 0, ScreenWidth - 1);
  const std::int32_t y = std::clamp<std::int32_t>(absolute.y, 0, ScreenHeight - 1);
  state.motionX = x - pointer.x;
  state.motionY = y - pointer.y;
  for (int button = 0; button < 4; ++button) {
    state.buttons[button] =
        static_cast<std::uint8_t>((buttonMask & (1u << button)) != 0 ? 0x80 : 0);
  }
  return state;
}

std::int32_t CreateInput(GameWindow* window) {
  ReleaseInput();
  // Keys and the pointer come from the video system's window.
  if (window == nullptr || window->window == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    ShowErrorBox("Failed to create key device");
    ShowErrorBox("Failed to initialize keyboard");
    return E_FAIL;
  }
  inputWindow = window->window;
  SDL_PumpEvents();
  SDL_GetMouseState(&stalePosition.x, &stalePosition.y);
  sawMotion = false;
  StartGamepads();
  keyboardDevice.Init(ReadKeys);
  RefreshPointerMode();
  // The game draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  mouseDevice.Init(ReadMouse);
  return 0;
}

void RefreshPointerMode() {
  if (inputWindow == nullptr) return;
  // Full screen: the pointer is ours alone, so take relative motion; where the system
  // cannot give it, the absolute pointer mapped into the picture does as well.
  const bool fullScreen = (SDL_GetWindowFlags(inputWindow) & SDL_WINDOW_FULLSCREEN) != 0;
  if (relativeMouse && !fullScreen) SDL_SetRelativeMouseMode(SDL_FALSE);
  relativeMouse = fullScreen && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
  if (relativeMouse) SDL_GetRelativeMouseState(nullptr, nullptr);
}

void ReleaseInput() {
  StopGamepads();
  keyboardDevice.Release();
  mouseDevice.Release();
  if (inputWindow != nullptr) {
    if (relativeMouse) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  relativeMouse = false;
  inputWindow = nullptr;
}

}  // namespace medivox
