#pragma once

// The program's one window and its events.

#include <string>

namespace medivox {

struct GameWindow;

// No window on any display and no sound: SDL's dummy drivers, asked for before StartPlatform.
void UseHeadlessDrivers();

// Brings up the video system; false when there is none.
bool StartPlatform();
void StopPlatform();

// The one window, titled "Medivox"; null when it cannot be made.
GameWindow* CreateGameWindow();
void DestroyGameWindow(GameWindow* window);
// The picture the system shows for the window (title bar, task bar); a 32-bit BMP with
// alpha, named as the game names its files. Nothing changes when it cannot be read.
void SetGameWindowIcon(GameWindow* window, const std::string& gamePath);

enum class WindowEvent { None, Quit, FocusLost, Other };
// Takes at most one waiting window event; Quit also once a quit signal has come
// (platform/quit_signals.h).
WindowEvent TakeWindowEvent();
// Asks the main loop to end, as closing the window does.
void PostQuitMessage();

}  // namespace medivox
