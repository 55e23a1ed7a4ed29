#pragma once

#include <cstdint>

namespace medivox {

// The screen flow's own state, zero at program start.
struct ScreenFlowState {
  bool animationStarted = false;
  std::uint32_t animationStamp = 0;
  std::uint32_t menuEnteredAt = 0;
};
extern ScreenFlowState screenFlow;

// Hosting and joining reach the network; tests put stand-ins here.
struct NetworkActions {
  void (*hostGame)();
  bool (*joinGame)();
};
extern NetworkActions networkActions;

// One update of the whole program: animation, mouse, then the current screen.
int UpdateFrame();

}  // namespace medivox
