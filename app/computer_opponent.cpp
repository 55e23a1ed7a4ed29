// The menu's computer opponent: this program started again as the computer player.

#include "app/computer_opponent.h"

#include <string>

#include "platform/child_process.h"
#include "platform/report.h"

namespace medivox {

namespace {
ChildProcess opponent;
}  // namespace

void StartComputerOpponent(int level) {
  StopComputerOpponent();
  opponent = StartThisProgram({"--bot", "--level", std::to_string(level), "--join", "127.0.0.1"});
  if (opponent.id == 0) DebugOutput("couldn't start the computer player\n");
}

void StopComputerOpponent() {
  StopChild(opponent);
}

}  // namespace medivox
