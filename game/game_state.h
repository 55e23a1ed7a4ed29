#pragma once

// One reset of the game's state, with or without the generator.

namespace medivox {

// Everything the game keeps back to how the program starts: the playfield, the rules'
// state, the screen and its timers. The shared generator goes on, so the next board is new.
void ResetGameStateKeepingGenerator();
// The same, and the generator back to its first state too: the program-start state.
void ResetGameState();

}  // namespace medivox
