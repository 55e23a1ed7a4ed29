/*
 * Brings the game up, runs its frame loop and takes it down. RunGame starts the platform and
 * window. StartUp then makes graphics, input, sound and the socket, enters the Intro screen and
 * sets up the game. MainLoop handles one window event, error boxes, sound, one update and one
 * drawn frame per pass until Quit. ShutDown releases all of it, and it and the window's
 * destruction run even when StartUp fails.
 */
#include "app/frame.h"

#include "app/drawing.h"
#include "app/screens.h"
#include "game/playfield.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/window.h"

namespace medivox {

int StartUp(GameWindow* window) {
  // Only a graphics failure stops start-up: StartUp returns 0, so MainLoop never runs, but
  // ShutDown still does.
  if (CreateGraphics(window) != 0) {
    ShowErrorBox("Device could not be created");
    return 0;
  }
  // A failed device has shown its own message; the game runs on without it.
  (void)CreateInput(window);
  SetBlendState();
  mouseDevice.MoveTo(100, 100);
  soundBank.Init(MixerAudio());
  StartMusic();
  OpenSocket();
  GameScreen = Intro;
  LoadTextures();
  SetupGame();
  return 1;
}

void MainLoop() {
  bool quit = false;
  while (!quit) {
    quit = TakeWindowEvent() == WindowEvent::Quit;
    FlushQueuedErrorBoxes();
    soundBank.Update();
    UpdateFrame();
    DrawFrame();
  }
}

void ShutDown() {
  CloseSocket();
  soundBank.Release();
  ReleaseTextures();
  ReleaseInput();
  ReleaseGraphics();
}

int RunGame() {
  if (!StartPlatform()) return 0;
  GameWindow* window = CreateGameWindow();
  if (window != nullptr) {
    if (StartUp(window) != 0) MainLoop();
    ShutDown();
    DestroyGameWindow(window);
  }
  StopPlatform();
  return 0;
}

}  // namespace medivox
