#pragma once

// Starting and stopping the computer opponent's program.

namespace medivox {

// The computer player runs as a program of its own ("--bot"), joining this one's game on
// the loopback address exactly as another player's program would. One at a time; stopped
// when the player goes back to the menu and when the program ends.
void StartComputerOpponent(int level);
void StopComputerOpponent();

}  // namespace medivox
