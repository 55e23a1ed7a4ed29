#pragma once

namespace medivox {

struct GameWindow;

// 1 when the program can run, 0 when the graphics device was not created.
int StartUp(GameWindow* window);
// Runs until the quit request; each pass: one window event, audio, update, draw.
void MainLoop();
// Safe after a failed StartUp: each step skips what was never acquired.
void ShutDown();

// The whole program: window, StartUp, MainLoop, ShutDown. Returns the exit code.
int RunGame();

}  // namespace medivox
