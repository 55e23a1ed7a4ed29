#pragma once

// One update of the screens, and the network actions the menu takes.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "net/net_session.h"

namespace medivox {

// Hosting, joining and starting the socket afresh reach the network, and the computer
// opponent is a program of its own; tests put stand-ins here.
struct NetworkActions {
  void (*hostGame)();
  void (*startJoin)();
  JoinProgress (*pollJoin)();
  void (*cancelJoin)();
  std::vector<std::string> (*hostAddresses)();
  void (*restartNetwork)();
  // Starts the computer player joining this program's game at the level; stops it.
  void (*startComputer)(int level);
  void (*stopComputer)();
};
extern const NetworkActions RealNetworkActions;
extern NetworkActions networkActions;

// One update of the whole program: animation, mouse, then the current screen.
int UpdateFrame();

// The window lost the focus: a single-player game pauses.
void NoteFocusLost();

// Whether the screen flow shows the drawn pointer (on menus, not in play).
bool PointerShown();

// After start-up: straight to hosting or joining when the command line asked for it.
void StartAsAsked(Options::Start start);

}  // namespace medivox
