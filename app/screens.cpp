// The screen flow: intro, menu, waiting, searching, playing and the endings.

#include "app/screens.h"

#include <algorithm>

#include "app/computer_opponent.h"
#include "app/program.h"
#include "app/settings.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/interfaces.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/window.h"

namespace medivox {

namespace {

void RestartSocket() {
  CloseSocket();
  OpenSocket();
}

std::vector<std::string> ListHostAddresses() {
  return ReachableAddresses(ListNetworkInterfaces());
}

}  // namespace

const NetworkActions RealNetworkActions{HostGame,
                                        StartJoin,
                                        PollJoin,
                                        CancelJoin,
                                        ListHostAddresses,
                                        RestartSocket,
                                        StartComputerOpponent,
                                        StopComputerOpponent};
NetworkActions networkActions = RealNetworkActions;

namespace {

constexpr std::uint32_t MenuAnimationPeriod = 100;
constexpr std::uint32_t MenuInputDelay = 100;
// A laptop's Wi-Fi may come up while its player waits.
constexpr std::uint32_t HostAddressesPeriod = 1000;

struct Area {
  int left, top, right, bottom;
  // Bounds are strict: a point on an edge is outside.
  bool Contains(Point p) const { return left < p.x && p.x < right && top < p.y && p.y < bottom; }
};
constexpr Area HostButton{315, 325, 485, 425};
constexpr Area JoinButton{315, 450, 485, 550};
constexpr Area SingleButton{140, 150, 660, 300};
constexpr Area ComputerButton{520, 387, 690, 487};

// Keys that act once per press. Every one is read once a pass on every screen, so a key
// held from one screen into the next does not act again there.
constexpr int PressKeys[] = {
    KeyEscape, KeyReturn, KeyKeypadEnter, KeyY,          KeyN,          KeyM,
    KeyMinus,  KeyEquals, KeyKeypadMinus, KeyKeypadPlus, KeyF11,        KeyUp,
    KeyDown,   KeyDigit1, KeyDigit1 + 1,  KeyDigit1 + 2, KeyDigit1 + 3, KeyDigit1 + 4};
constexpr int MouseButtonKey = 0;  // the primary button's place in keyHeld and keyPressed

void ReadPresses() {
  ScreenFlowState& s = screenFlow;
  for (int key : PressKeys) {
    const bool down = keyboardDevice.IsKeyDown(key) != 0;
    s.keyPressed[key] = down && !s.keyHeld[key];
    s.keyHeld[key] = down;
  }
  const bool button = mouseDevice.IsButtonDown(0) != 0;
  s.keyPressed[MouseButtonKey] = button && !s.keyHeld[MouseButtonKey];
  s.keyHeld[MouseButtonKey] = button;
}

bool Pressed(int key) {
  return screenFlow.keyPressed[key];
}

bool AltHeld() {
  return keyboardDevice.IsKeyDown(KeyLeftAlt) != 0 || keyboardDevice.IsKeyDown(KeyRightAlt) != 0;
}

// Enter alone: Alt+Enter is the full-screen switch.
bool EnterPressed() {
  return (Pressed(KeyReturn) || Pressed(KeyKeypadEnter)) && !AltHeld();
}

// Runs on every screen but a paused game; the playing screen also has its own, slower one.
void AdvanceMenuAnimation() {
  RuleTimer& timer = screenFlow.menuAnimationTimer;
  timer.StartOnce();
  if (!timer.MoreThan(MenuAnimationPeriod)) return;
  AnimFrame = (AnimFrame + 1) % 3;
  timer.Restamp();
}

void EnterMenu() {
  GameScreen = Menu;
  screenFlow.menuInputTimer.Restamp();
}

// Everything back as the program started, but the generator goes on, so the next
// single-player board is a new one; the socket starts afresh, so hosting binds again.
void BackToMenu() {
  networkActions.stopComputer();
  networkActions.restartNetwork();
  const ScreenFlowState kept = screenFlow;
  ResetGameStateKeepingGenerator();
  screenFlow.keyHeld = kept.keyHeld;
  screenFlow.menuAnimationTimer = kept.menuAnimationTimer;
  SetupGame();
  EnterMenu();
}

void StartSinglePlayer() {
  screenFlow.versus = false;
  GameScreen = Playing;
}

// Both players start a match from the board a fresh program sets up, then the host's seed:
// boards and capsules agree whatever either player did before.
void StartMatch() {
  SetUpStartBoard();
  srand(netSession.seed);
  screenFlow.versus = true;
  GameScreen = Playing;
}

void ShowHostAddresses() {
  screenFlow.hostAddresses = networkActions.hostAddresses();
  screenFlow.hostAddressesTimer.Restamp();
}

void Host() {
  networkActions.hostGame();
  GameScreen = Waiting;
  ShowHostAddresses();
}

// A match against the computer: hosted here, joined by the computer player's own program.
void PlayComputer() {
  Host();
  networkActions.startComputer(playerSettings.computerLevel);
}

void Join() {
  networkActions.startJoin();
  GameScreen = Searching;
}

void UpdateSearching() {
  // An answer wins over Esc in the same frame: the host that sent it has started its match.
  switch (networkActions.pollJoin()) {
    case JoinProgress::Joined:
      StartMatch();
      return;
    case JoinProgress::NotFound:
      GameScreen = NoGamesFound;
      return;
    case JoinProgress::Searching:
      break;
  }
  if (Pressed(KeyEscape)) {
    networkActions.cancelJoin();
    BackToMenu();
  }
}

void Choose(std::int32_t choice) {
  switch (choice) {
    case ChooseSingle:
      StartSinglePlayer();
      break;
    case ChooseHost:
      Host();
      break;
    case ChooseJoin:
      Join();
      break;
    case ChooseComputer:
      PlayComputer();
      break;
    default:
      break;
  }
}

void ClickMenu(Point pointer) {
  if (HostButton.Contains(pointer)) Host();
  if (JoinButton.Contains(pointer)) Join();
  if (SingleButton.Contains(pointer)) StartSinglePlayer();
  if (ComputerButton.Contains(pointer)) PlayComputer();
}

void MoveMenuChoice(int step) {
  ScreenFlowState& s = screenFlow;
  // The first press only shows where the choice is.
  if (s.menuChoiceShown) s.menuChoice = (s.menuChoice + step + MenuChoices) % MenuChoices;
  s.menuChoiceShown = true;
}

void UpdateMenu(Point pointer) {
  if (!screenFlow.menuInputTimer.AtLeast(MenuInputDelay)) return;
  if (keyboardDevice.IsKeyDown(KeyS)) {
    StartSinglePlayer();
  } else if (keyboardDevice.IsKeyDown(KeyH)) {
    Host();
  } else if (keyboardDevice.IsKeyDown(KeyJ)) {
    Join();
  } else if (keyboardDevice.IsKeyDown(KeyC)) {
    PlayComputer();
  } else if (mouseDevice.IsButtonDown(0)) {
    ClickMenu(pointer);
  } else if (Pressed(KeyUp)) {
    MoveMenuChoice(-1);
  } else if (Pressed(KeyDown)) {
    MoveMenuChoice(+1);
  } else if (EnterPressed()) {
    Choose(screenFlow.menuChoice);
  } else if (Pressed(KeyEscape)) {
    PostQuitMessage();
  } else {
    // 1 to 5: the computer opponent's level, kept with the other settings.
    for (int level = 1; level <= 5; ++level) {
      if (!Pressed(KeyDigit1 + level - 1) || playerSettings.computerLevel == level) continue;
      playerSettings.computerLevel = level;
      SaveSettings(playerSettings);
    }
  }
}

void Pause() {
  screenFlow.paused = true;
  screenFlow.pausedAt = timeGetTime();
}

// No timer sees the paused time pass, so the capsule does not drop the moment play resumes.
void Resume() {
  const std::uint32_t pausedFor = timeGetTime() - screenFlow.pausedAt;
  ShiftRuleTimers(pausedFor);
  screenFlow.menuAnimationTimer.Shift(pausedFor);
  screenFlow.paused = false;
}

// Leaving is losing: the opponent gets the loser's message and wins.
void LeaveMatch() {
  screenFlow.askingToLeave = false;
  SendMatchMessage(MatchMessage{KindGameOver, 0});
  DebugOutput("you left the match\n");
  soundBank.Play(SoundLose);
  GameScreen = Lost;
}

void UpdatePlaying() {
  ScreenFlowState& s = screenFlow;
  if (s.paused) {
    if (Pressed(KeyEscape)) {
      Resume();
    } else if (keyboardDevice.IsKeyDown(KeyQ)) {
      BackToMenu();
    }
    return;
  }
  if (s.versus && s.askingToLeave) {
    if (Pressed(KeyY) || EnterPressed()) {
      LeaveMatch();
      return;
    }
    if (Pressed(KeyN) || Pressed(KeyEscape)) s.askingToLeave = false;
  } else if (Pressed(KeyEscape)) {
    // A match cannot stand still for one player: it goes on while the question is up.
    if (s.versus) {
      s.askingToLeave = true;
    } else {
      Pause();
      return;
    }
  }
  PlayStep();
  if (GameScreen != Playing) s.askingToLeave = false;
}

void UpdateFinalScreen() {
  if (keyboardDevice.IsKeyDown(KeyQ)) {
    PostQuitMessage();
  } else if (EnterPressed() || Pressed(MouseButtonKey)) {
    BackToMenu();
  }
}

// On every screen: mute, volume, full screen. Each change is kept for the next run.
void UpdatePlayerControls() {
  Settings changed = playerSettings;
  if (Pressed(KeyM)) changed.muted = !changed.muted;
  int step = 0;
  if (Pressed(KeyMinus) || Pressed(KeyKeypadMinus)) step -= VolumeStep;
  if (Pressed(KeyEquals) || Pressed(KeyKeypadPlus)) step += VolumeStep;
  if (step != 0) {
    changed.muted = false;
    changed.musicVolume = std::clamp(changed.musicVolume + step, 0, MaxVolume);
    changed.effectsVolume = std::clamp(changed.effectsVolume + step, 0, MaxVolume);
  }
  if (Pressed(KeyF11) || ((Pressed(KeyReturn) || Pressed(KeyKeypadEnter)) && AltHeld())) {
    const bool fullScreen = ToggleFullScreen();
    RefreshPointerMode();
    changed.fullScreen = fullScreen ? FullScreenChoice::Yes : FullScreenChoice::No;
  }
  if (changed == playerSettings) return;
  playerSettings = changed;
  ApplySoundSettings(playerSettings);
  SaveSettings(playerSettings);
}

}  // namespace

void NoteFocusLost() {
  if (GameScreen == Playing && !screenFlow.versus && !screenFlow.paused) Pause();
}

bool PointerShown() {
  return GameScreen != Playing;
}

int UpdateFrame() {
  if (!screenFlow.paused) AdvanceMenuAnimation();
  mouseDevice.Poll();
  mouseDevice.ApplyMotion();
  const Point pointer = mouseDevice.GetPosition();
  ReadPresses();
  UpdatePlayerControls();

  switch (GameScreen) {
    case Waiting:
      if (Pressed(KeyEscape)) {
        BackToMenu();
      } else if (netSession.opponentJoined.load(std::memory_order_acquire) != 0) {
        StartMatch();
      } else if (screenFlow.hostAddressesTimer.AtLeast(HostAddressesPeriod)) {
        ShowHostAddresses();
      }
      break;
    case Intro:
      if (keyboardDevice.AnyKeyDown()) EnterMenu();
      break;
    case Menu:
      UpdateMenu(pointer);
      break;
    case Playing:
      UpdatePlaying();
      break;
    case NoGamesFound:
    case Won:
    case Lost:
      UpdateFinalScreen();
      break;
    case Searching:
      UpdateSearching();
      break;
    default:
      ShowErrorBox("game state not handled");
      break;
  }
  return 0;
}

void StartAsAsked(Options::Start start) {
  switch (start) {
    case Options::Start::Host:
      Host();
      break;
    case Options::Start::Join:
      Join();
      break;
    case Options::Start::Title:
      break;
  }
}

}  // namespace medivox
