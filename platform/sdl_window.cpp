// The window, its events and icon, and SDL's start and stop.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/media_file.h"
#include "platform/media_path.h"
#include "platform/quit_signals.h"
#include "platform/report.h"
#include "platform/sdl_window_internal.h"
#include "platform/window.h"

namespace medivox {

namespace {
GameWindow theWindow;

// Once a quit signal has come, no box holds the shut-down up, and a box it closed counts as
// not shown: either way the text goes to stderr.
bool ShowBox(const std::string& text) {
  if (QuitSignalled()) return false;
  const ModalBox box;
  const bool shown =
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr) == 0;
  return shown && !QuitSignalled();
}

// SDL falls back to its offscreen driver when no display answers: the game would run
// unseen, with no way to quit it. Only asking for that driver by name gets it.
bool NoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && std::strcmp(driver, "offscreen") == 0 &&
         (asked == nullptr || std::strstr(asked, "offscreen") == nullptr);
}
}  // namespace

void UseHeadlessDrivers() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool StartPlatform() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The poll sentinel would hide an event pushed after a poll until the next pass.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    DebugOutput(std::string("couldn't start video: ") + SDL_GetError() + "\n");
    return false;
  }
  if (NoDisplay()) {
    DebugOutput("couldn't start video: no display\n");
    SDL_Quit();
    return false;
  }
  // Input is read as device state, so keep its events out of the queue.
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_MOUSEMOTION,
                      SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SetMainThreadHere();
  SetErrorBoxPresenter(ShowBox);
  return true;
}

void StopPlatform() {
  SetErrorBoxPresenter(nullptr);
  SDL_Quit();
}

GameWindow* CreateGameWindow() {
  theWindow.window = SDL_CreateWindow("Medivox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      640, 480, SDL_WINDOW_SHOWN);
  return theWindow.window != nullptr ? &theWindow : nullptr;
}

void SetGameWindowIcon(GameWindow* window, const std::string& gamePath) {
  constexpr std::size_t MaxIconBytes = 1u << 20;
  std::vector<std::uint8_t> bytes;
  if (window == nullptr || window->window == nullptr ||
      !ReadMediaFile(MediaFilePath(gamePath), MaxIconBytes, bytes)) {
    return;
  }
  SDL_Surface* icon =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window->window, icon);
  SDL_FreeSurface(icon);
}

void DestroyGameWindow(GameWindow* window) {
  if (window == nullptr || window->window == nullptr) return;
  SDL_DestroyWindow(window->window);
  window->window = nullptr;
}

WindowEvent TakeWindowEvent() {
  if (QuitSignalled()) return WindowEvent::Quit;
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return WindowEvent::None;
  if (event.type == SDL_QUIT) return WindowEvent::Quit;
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowEvent::Quit;
    NoteWindowChanged(event.window.event);
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return WindowEvent::FocusLost;
  }
  return WindowEvent::Other;
}

void PostQuitMessage() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace medivox
