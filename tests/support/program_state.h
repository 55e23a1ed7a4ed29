#pragma once

// The state the program starts in, for tests, the fuzzer and the benchmarks.

namespace medivox::test {

// The game as at program start (ResetGameState), the net session closed and emptied, the
// keyboard and mouse released, and the real clock.
void ResetProgramState();

}  // namespace medivox::test
