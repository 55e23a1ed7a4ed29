#pragma once

// The program's whole run: start-up, main loop, shut-down.

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"

namespace medivox {

struct GameWindow;

// One track by one draw from the shared generator (r mod the number of tracks); no draw
// and an empty name when there is none.
std::string PickMusicTrack(const std::vector<std::string>& tracks);

// The board a fresh program sets up: the generator from its first state, the music's draw
// (when there were tracks at start-up), then SetupGame. Every match starts from it.
void SetUpStartBoard();

// 1 when the program can run, 0 when the graphics device was not created.
int StartUp(GameWindow* window);
// Runs until the quit request; each pass: one window event, audio, update, draw.
void MainLoop();
// Safe after a failed StartUp: each step skips what was never acquired.
void ShutDown();

// The program's frame: quit signals, the platform, the window and StartUp; then `play`, and
// ShutDown whatever happened. Returns the exit code.
int RunProgram(const std::function<void()>& play);

// The computer player's program: headless, it joins the game at --join, plays it with the
// game's own rules and keys, and ends when the match does. Returns the exit code.
int RunBot(const Options& options);

// The whole program: window, StartUp, MainLoop, ShutDown. Returns the exit code.
int RunGame(const Options& options = {});

}  // namespace medivox
