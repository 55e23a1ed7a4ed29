#pragma once

// The shared generator: the same rule on both players' machines.

#include <cstdint>

namespace medivox {

// The process-wide generator behind rand and srand. Both players must use this
// exact rule so that equal seeds give equal capsule sequences.
struct RandomGenerator {
  std::uint32_t state = 1;

  void srand(std::uint32_t seed) { state = seed; }
  int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
  }
};

extern RandomGenerator randomGenerator;

inline int rand() {
  return randomGenerator.rand();
}
inline void srand(std::uint32_t seed) {
  randomGenerator.srand(seed);
}

}  // namespace medivox
