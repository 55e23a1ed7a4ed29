#pragma once

// What the rules keep between calls: timers and key latches.

#include <cstdint>

#include "game/rule_timer.h"

namespace medivox {

// Key latches, in the order the keys are handled.
enum SteerKey : int { SteerF = 0, SteerG = 1, SteerLeft = 2, SteerRight = 3, SteerKeyCount = 4 };

// Everything the rules keep between calls. Each timer is started by its rule's first
// call and never reset: not at a spawn, not at the start of a resolution.
struct RuleState {
  RuleTimer settleTimer;
  RuleTimer dropTimer;
  // 1: the key was down in the last step and has been dealt with.
  std::uint8_t keyLatches[SteerKeyCount] = {};
  RuleTimer attackKeyTimer;
  RuleTimer playAnimationTimer;
  // The "Bad Attack" box has been shown in this match: later bad attacks go to debug output.
  bool badAttackShown = false;
};

// The program starts from RuleState{}; tests reset to it the same way.
extern RuleState ruleState;

// Every rule's timer moved on by the time a pause lasted, so no rule sees that time pass.
void ShiftRuleTimers(std::uint32_t milliseconds);

}  // namespace medivox
