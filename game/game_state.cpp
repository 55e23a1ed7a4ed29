// Everything the game keeps, back to how the program starts.

#include "game/game_state.h"

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/screen_state.h"

namespace medivox {

void ResetGameStateKeepingGenerator() {
  playfield = Playfield{};
  ruleState = RuleState{};
  screenFlow = ScreenFlowState{};
  GameScreen = Waiting;
  AnimFrame = 0;
}

void ResetGameState() {
  ResetGameStateKeepingGenerator();
  randomGenerator = RandomGenerator{};
}

}  // namespace medivox
