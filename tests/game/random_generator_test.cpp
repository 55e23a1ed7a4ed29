/*
 * Pins the generator's behaviour: a new generator produces the same sequence as one seeded with
 * srand(1), reseeding with the same value replays the same results, a seed means only its 32 bits
 * however it was written, and every result stays within 0..32767.
 */
#include "game/random_generator.h"

#include <gtest/gtest.h>

namespace medivox {
namespace {

TEST(RandomGenerator, FirstResultsFromStateOne) {
  RandomGenerator g;
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(g.rand(), expected);
}

TEST(RandomGenerator, SrandRestartsTheSequence) {
  RandomGenerator g;
  g.srand(12345);
  const int first = g.rand();
  const int second = g.rand();
  g.srand(12345);
  EXPECT_EQ(g.rand(), first);
  EXPECT_EQ(g.rand(), second);
  g.srand(1);
  EXPECT_EQ(g.rand(), 41);
}

TEST(RandomGenerator, NegativeSeedMeansTheSameBits) {
  RandomGenerator fromSigned;
  RandomGenerator fromBits;
  // -5 converted to uint32_t is 0xFFFFFFFB, so both generators get the same seed and must give the
  // same results.
  fromSigned.srand(static_cast<std::uint32_t>(-5));
  fromBits.srand(0xFFFFFFFBu);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fromSigned.rand(), fromBits.rand());
}

TEST(RandomGenerator, ResultsStayIn15Bits) {
  RandomGenerator g;
  g.srand(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int r = g.rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

}  // namespace
}  // namespace medivox
