// One whole frame on the playing screen, update and draw, with the real pictures and
// the software renderer, presents unpaced.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "app/drawing.h"
#include "app/program.h"
#include "app/screens.h"
#include "game/playfield.h"
#include "game/screen_state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox {
namespace {

struct Program {
  GameWindow* window = nullptr;
  bool up = false;

  Program() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(MEDIVOX_SOURCE_DIR) != 0 || !StartPlatform()) return;
    SetFullScreenAnswerForTest(FullScreenAnswer::No);
    SetFramePacingForTest(false);
    window = CreateGameWindow();
    up = window != nullptr && StartUp(window) == 1;
  }
  ~Program() {
    if (up) ShutDown();
    DestroyGameWindow(window);
    StopPlatform();
  }
};

// One program for all the benchmarks, started at the first.
Program* program = nullptr;
bool ProgramUp(benchmark::State& state) {
  static Program started;
  program = &started;
  if (!started.up) state.SkipWithError("the program did not start");
  return started.up;
}

void BM_PlayingFrame(benchmark::State& state) {
  if (!ProgramUp(state)) return;
  SetTestClock(1000);
  GameScreen = Playing;
  int i = 0;
  for (auto _ : state) {
    if (GameScreen != Playing) {
      SetupGame();
      GameScreen = Playing;
    }
    // A moving pointer keeps every frame different, so none is skipped as a repeat.
    mouseDevice.MoveTo(100 + (++i % 2), 100);
    UpdateFrame();
    DrawFrame();
    AdvanceTestClock(16);
  }
  UseRealClock();
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameRepeat(benchmark::State& state) {
  if (!ProgramUp(state)) return;
  SetTestClock(1000);
  GameScreen = Menu;
  for (auto _ : state) {
    UpdateFrame();
    DrawFrame();
  }
  UseRealClock();
}
BENCHMARK(BM_IdleFrameRepeat)->Unit(benchmark::kMicrosecond);

// Everything after the full-screen question: renderer, input, sound and music, socket,
// pictures, the game, and the first frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  if (!ProgramUp(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    ShutDown();  // closing the sound device alone takes 100 ms here
    state.ResumeTiming();
    if (StartUp(program->window) != 1) {
      state.SkipWithError("start-up failed");
      return;
    }
    DrawFrame();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace medivox
