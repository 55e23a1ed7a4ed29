/*
 * Pins the five-byte match datagram: a four-byte kind, low byte first, then one value byte,
 * checked both ways on the messages the game sends.
 */
#include "net/match_message.h"

#include <gtest/gtest.h>

namespace medivox {
namespace {

struct WireCase {
  MatchMessage message;
  MatchMessageBytes bytes;
};

TEST(MatchMessage, EncodesAndDecodesEveryDatagramTheGameSends) {
  const WireCase cases[] = {
      {{0, 2}, {0, 0, 0, 0, 2}},
      {{0, 3}, {0, 0, 0, 0, 3}},
      {{1, 1}, {1, 0, 0, 0, 1}},
      {{1, 0}, {1, 0, 0, 0, 0}},
  };
  for (const WireCase& c : cases) {
    EXPECT_EQ(EncodeMatchMessage(c.message), c.bytes);
    const MatchMessage decoded = DecodeMatchMessage(c.bytes);
    EXPECT_EQ(decoded.kind, c.message.kind);
    EXPECT_EQ(decoded.value, c.message.value);
  }
}

TEST(MatchMessage, KindIsLittleEndian) {
  // Bytes 0,0,0,1 read low byte first give 1 << 24 = 16777216; four 0xFF bytes give -1 as a signed
  // kind.
  EXPECT_EQ(DecodeMatchMessage({0, 0, 0, 1, 2}).kind, 16777216);
  EXPECT_EQ(DecodeMatchMessage({0xFF, 0xFF, 0xFF, 0xFF, 0}).kind, -1);
}

}  // namespace
}  // namespace medivox
