#include "app/screens.h"

#include "game/random_generator.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/report.h"
#include "platform/window.h"

namespace medivox {

NetworkActions networkActions{HostGame, JoinGame};

namespace {

constexpr std::uint32_t MenuAnimationPeriod = 100;
constexpr std::uint32_t MenuInputDelay = 100;

struct Area {
  int left, top, right, bottom;
  // Bounds are strict: a point on an edge is outside.
  bool Contains(Point p) const { return left < p.x && p.x < right && top < p.y && p.y < bottom; }
};
constexpr Area HostButton{315, 325, 485, 425};
constexpr Area JoinButton{315, 450, 485, 550};
constexpr Area SingleButton{140, 150, 660, 300};

// Runs on every screen; the playing screen also has its own, slower one.
void AdvanceMenuAnimation() {
  RuleTimer& timer = screenFlow.menuAnimationTimer;
  timer.StartOnce();
  if (!timer.MoreThan(MenuAnimationPeriod)) return;
  AnimFrame = (AnimFrame + 1) % 3;
  timer.Restamp();
}

// Both players start the match from the host's seed: the capsules after it agree.
void StartMatch() {
  srand(netSession.seed);
  GameScreen = Playing;
}

void Host() {
  networkActions.hostGame();
  GameScreen = Waiting;
}

void Join() {
  if (networkActions.joinGame()) {
    StartMatch();
  } else {
    GameScreen = NoGamesFound;
  }
}

void ClickMenu(Point pointer) {
  if (HostButton.Contains(pointer)) Host();
  if (JoinButton.Contains(pointer)) Join();
  if (SingleButton.Contains(pointer)) GameScreen = Playing;
}

void UpdateMenu(Point pointer) {
  if (!screenFlow.menuInputTimer.AtLeast(MenuInputDelay)) return;
  if (keyboardDevice.IsKeyDown(KeyS)) {
    GameScreen = Playing;
  } else if (keyboardDevice.IsKeyDown(KeyH)) {
    Host();
  } else if (keyboardDevice.IsKeyDown(KeyJ)) {
    Join();
  } else if (mouseDevice.IsButtonDown(0)) {
    ClickMenu(pointer);
  }
}

}  // namespace

int UpdateFrame() {
  AdvanceMenuAnimation();
  mouseDevice.Poll();
  mouseDevice.ApplyMotion();
  const Point pointer = mouseDevice.GetPosition();

  switch (GameScreen) {
    case Waiting:
      if (keyboardDevice.IsKeyDown(KeyEscape)) PostQuitMessage();
      if (netSession.opponentJoined.load(std::memory_order_acquire) != 0) StartMatch();
      break;
    case Intro:
      if (keyboardDevice.AnyKeyDown()) {
        GameScreen = Menu;
        screenFlow.menuInputTimer.Restamp();
      }
      break;
    case Menu:
      UpdateMenu(pointer);
      break;
    case Playing:
      PlayStep();
      break;
    case NoGamesFound:
    case Won:
    case Lost:
      if (keyboardDevice.IsKeyDown(KeyQ)) PostQuitMessage();
      break;
    default:
      ShowErrorBox("game state not handled");
      break;
  }
  return 0;
}

}  // namespace medivox
