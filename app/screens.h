#pragma once

#include <cstdint>

namespace medivox {

// Hosting and joining reach the network; tests put stand-ins here.
struct NetworkActions {
  void (*hostGame)();
  bool (*joinGame)();
};
extern NetworkActions networkActions;

// One update of the whole program: animation, mouse, then the current screen.
int UpdateFrame();

}  // namespace medivox
