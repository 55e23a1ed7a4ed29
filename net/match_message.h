#pragma once

// The message two players' programs exchange during a match.

#include <array>
#include <cstdint>

namespace medivox {

enum MatchKind : std::int32_t { KindAttack = 0, KindGameOver = 1 };

// One 5-byte datagram: a little-endian 32-bit kind, then the value byte.
struct MatchMessage {
  std::int32_t kind = 0;
  std::uint8_t value = 0;
};

inline constexpr std::size_t MatchMessageSize = 5;
using MatchMessageBytes = std::array<std::uint8_t, MatchMessageSize>;

MatchMessageBytes EncodeMatchMessage(const MatchMessage& message);
MatchMessage DecodeMatchMessage(const MatchMessageBytes& bytes);

}  // namespace medivox
