#pragma once

#include <cstdint>

#include "game/rule_timer.h"

namespace medivox {

enum Screen : std::int32_t {
  Waiting = 0,
  Intro = 1,
  Menu = 2,
  Playing = 3,
  NoGamesFound = 4,
  Won = 5,
  Lost = 6,
};

// Which screen is up; the screen flow and the play step change it.
extern std::int32_t GameScreen;
// The frame of the three-frame virus animation, 0 to 2.
extern std::int32_t AnimFrame;

// The screen flow's own timers, beside the rules' (RuleState).
struct ScreenFlowState {
  RuleTimer menuAnimationTimer;
  // Stamped when the menu comes up: its input waits a moment, so the key that left the
  // intro does not also choose from the menu.
  RuleTimer menuInputTimer;
};
extern ScreenFlowState screenFlow;

}  // namespace medivox
