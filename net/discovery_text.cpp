// The discovery datagrams' text: the join request and the answer with the seed.

#include "net/discovery_text.h"

#include <algorithm>
#include <limits>

namespace medivox {

namespace {

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads only the received bytes: they end in no zero.
std::int32_t ParseSeed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), Limit);
  return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, Limit - 1));
}

}  // namespace

bool IsJoinRequest(std::string_view datagram) {
  return datagram.substr(0, datagram.find('\0')) == DiscoveryToken;
}

std::string FormatAnswer(std::uint32_t seed) {
  return std::string(DiscoveryToken) + std::to_string(static_cast<std::int32_t>(seed));
}

std::optional<std::int32_t> ParseAnswer(std::string_view datagram) {
  if (!datagram.starts_with(DiscoveryToken)) return std::nullopt;
  return ParseSeed(datagram.substr(DiscoveryToken.size()));
}

}  // namespace medivox
