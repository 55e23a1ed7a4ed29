// The match message's five bytes, little-endian, in one place.

#include "net/match_message.h"

namespace medivox {

// Shifts fix the byte order regardless of the machine's own, so both programs agree: kind 1 is
// sent as 01 00 00 00, then the value byte.
MatchMessageBytes EncodeMatchMessage(const MatchMessage& message) {
  const auto kind = static_cast<std::uint32_t>(message.kind);
  return {static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(kind >> 8),
          static_cast<std::uint8_t>(kind >> 16), static_cast<std::uint8_t>(kind >> 24),
          message.value};
}

MatchMessage DecodeMatchMessage(const MatchMessageBytes& bytes) {
  const std::uint32_t kind = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                             std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  // Any kind decodes, known or not; the bytes FF FF FF FF give -1.
  return {static_cast<std::int32_t>(kind), bytes[4]};
}

}  // namespace medivox
