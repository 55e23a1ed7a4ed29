#pragma once

#include <cstdint>

namespace medivox {

// Key latches, in the order the keys are handled.
enum SteerKey : int { SteerF = 0, SteerG = 1, SteerLeft = 2, SteerRight = 3, SteerKeyCount = 4 };

// Everything the rules keep between calls. Time stamps are set on their rule's
// first call and compared by unsigned subtraction only.
struct RuleState {
  std::uint32_t settleStamp = 0;
  bool settleStarted = false;

  std::uint32_t dropStamp = 0;
  bool dropStarted = false;
  // 1: the key was down in the last step and has been dealt with.
  std::uint8_t keyLatches[SteerKeyCount] = {};

  std::uint32_t attackKeyStamp = 0;
  std::uint32_t animationStamp = 0;
  bool playStarted = false;
};

// The program starts from RuleState{}; tests reset to it the same way.
extern RuleState ruleState;

}  // namespace medivox
