#include "app/program.h"

#include <string>
#include <vector>

#include "app/drawing.h"
#include "app/screens.h"
#include "game/playfield.h"
#include "game/random_generator.h"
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

std::string PickMusicTrack(const std::vector<std::string>& tracks) {
  if (tracks.empty()) return {};
  return tracks[static_cast<unsigned>(rand()) % tracks.size()];
}

int StartUp(GameWindow* window) {
  if (CreateGraphics(window) != 0) {
    ShowErrorBox("Device could not be created");
    return 0;
  }
  // A failed device has shown its own message; the game runs on without it.
  (void)CreateInput(window);
  SetBlendState();
  mouseDevice.MoveTo(100, 100);
  soundBank.Init(MixerAudio());
  OpenSocket();
  GameScreen = Intro;
  LoadTextures();
  // The run's first draws from the shared generator: the music's (even without sound),
  // then the board's. Another player's program draws the same way.
  StartMusic(PickMusicTrack(MusicTracks()));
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
