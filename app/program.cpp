// Start-up, the main loop and shut-down, in the order the services need.

#include "app/program.h"

#include <functional>
#include <string>
#include <vector>

#include "app/computer_opponent.h"
#include "app/drawing.h"
#include "app/screens.h"
#include "app/settings.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/media_folder.h"
#include "platform/mouse.h"
#include "platform/quit_signals.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/window.h"

namespace medivox {

namespace {
// The music's draw is the run's first; a match's board repeats it.
std::size_t startTracks = 0;
}  // namespace

std::string PickMusicTrack(const std::vector<std::string>& tracks) {
  if (tracks.empty()) return {};
  return tracks[static_cast<unsigned>(rand()) % tracks.size()];
}

void SetUpStartBoard() {
  randomGenerator = RandomGenerator{};
  if (startTracks != 0) (void)rand();
  SetupGame();
}

int StartUp(GameWindow* window) {
  playerSettings = LoadSettings();
  SetRememberedFullScreen(playerSettings.fullScreen);
  const bool created = CreateGraphics(window) == 0;
  if (RememberedFullScreen() != playerSettings.fullScreen) {
    playerSettings.fullScreen = RememberedFullScreen();
    SaveSettings(playerSettings);
  }
  if (!created) {
    ShowErrorBox("Device could not be created");
    return 0;
  }
  // Before anything loads: every picture and sound is named relative to it.
  (void)EnterMediaFolder();
  SetGameWindowIcon(window, "media\\icon.bmp");
  // A failed device has shown its own message; the game runs on without it.
  (void)CreateInput(window);
  SetBlendState();
  mouseDevice.MoveTo(100, 100);
  soundBank.Init(MixerAudio());
  ApplySoundSettings(playerSettings);
  OpenSocket();
  GameScreen = Intro;
  LoadTextures();
  // The run's first draws from the shared generator: the music's (even without sound),
  // then the board's. Another player's program draws the same way.
  const std::vector<std::string> tracks = MusicTracks();
  startTracks = tracks.size();
  StartMusic(PickMusicTrack(tracks));
  SetupGame();
  return 1;
}

void MainLoop() {
  bool quit = false;
  while (!quit) {
    const WindowEvent event = TakeWindowEvent();
    quit = event == WindowEvent::Quit;
    if (event == WindowEvent::FocusLost) NoteFocusLost();
    FlushQueuedErrorBoxes();
    soundBank.Update();
    UpdateFrame();
    DrawFrame();
  }
}

void ShutDown() {
  StopComputerOpponent();
  CloseSocket();
  soundBank.Release();
  ReleaseTextures();
  ReleaseInput();
  ReleaseGraphics();
}

int RunProgram(const std::function<void()>& play) {
  // SIGTERM, SIGINT and SIGHUP end the main loop; shut-down runs and the exit code is 0.
  CatchQuitSignals();
  if (StartPlatform()) {
    GameWindow* window = CreateGameWindow();
    if (window != nullptr) {
      if (StartUp(window) != 0) play();
      ShutDown();
      DestroyGameWindow(window);
    }
    StopPlatform();
  }
  ReleaseQuitSignals();
  return 0;
}

int RunGame(const Options& options) {
  return RunProgram([&options] {
    StartAsAsked(options.start);
    MainLoop();
  });
}

}  // namespace medivox
