#pragma once

// The screen machine's state, shared by the screen flow and the play step.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  Searching = 7,  // this instance joins and waits for a host's answer
};

// Which screen is up; the screen flow and the play step change it.
extern std::int32_t GameScreen;
// The frame of the three-frame virus animation, 0 to 2.
extern std::int32_t AnimFrame;

enum MenuChoice : std::int32_t {
  ChooseSingle = 0,
  ChooseHost = 1,
  ChooseJoin = 2,
  ChooseComputer = 3,
  MenuChoices = 4
};

// The screen flow's own state, beside the rules' (RuleState).
struct ScreenFlowState {
  RuleTimer menuAnimationTimer;
  // Stamped when the menu comes up: its input waits a moment, so the key that left the
  // intro does not also choose from the menu.
  RuleTimer menuInputTimer;
  // The menu entry Up, Down and Enter act on; shown once Up or Down was used.
  std::int32_t menuChoice = ChooseSingle;
  bool menuChoiceShown = false;
  // A match against another player, rather than a single-player game.
  bool versus = false;
  // Single player only: the game stands still, its timers moved on when it goes on.
  bool paused = false;
  std::uint32_t pausedAt = 0;
  // Versus only: Esc asked whether to leave; the match goes on meanwhile.
  bool askingToLeave = false;
  // Keys that act once per press: held in the last pass, and pressed in this one.
  std::array<bool, 256> keyHeld{};
  std::array<bool, 256> keyPressed{};
  // Where the other player can reach this host, shown while it waits; read again now and then.
  std::vector<std::string> hostAddresses;
  RuleTimer hostAddressesTimer;
};
extern ScreenFlowState screenFlow;

}  // namespace medivox
