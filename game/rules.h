#pragma once

// The rules' operations: matching, settling, steering, dropping, one play step.

namespace medivox {

// The match pass: clears runs of four or more, counts them into the chain and,
// when it finds nothing, ends the resolution (spawn, attack).
void ResolveMatches();
// One settling tick every 300 ms: loose halves fall a row; a tick that moves
// nothing runs the match pass.
void SettleTick();
// The four control keys: turn either way, shift left or right.
void SteerCapsule();
// The timed fall of the capsule in play and its landing.
void DropCapsule();
// One frame of play on the playing screen.
void PlayStep();

}  // namespace medivox
