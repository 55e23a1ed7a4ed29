// Which screen is up, the animation frame, the screen flow's state.

#include "game/screen_state.h"

namespace medivox {

std::int32_t GameScreen = 0;
std::int32_t AnimFrame = 0;
ScreenFlowState screenFlow;

}  // namespace medivox
