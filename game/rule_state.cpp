// The rules' state between calls, and moving its timers on after a pause.

#include "game/rule_state.h"

#include <initializer_list>

namespace medivox {

RuleState ruleState;

void ShiftRuleTimers(std::uint32_t milliseconds) {
  for (RuleTimer* timer : {&ruleState.settleTimer, &ruleState.dropTimer, &ruleState.attackKeyTimer,
                           &ruleState.playAnimationTimer}) {
    timer->Shift(milliseconds);
  }
}

}  // namespace medivox
