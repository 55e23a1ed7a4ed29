#include "game/rule_state.h"

namespace medivox {

RuleState ruleState;

}  // namespace medivox
