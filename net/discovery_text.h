#pragma once

// The discovery datagrams' text: the join request and the host's answer with the seed. Each
// datagram is judged on its own bytes, exactly as received (no terminating zero).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace medivox {

inline constexpr std::string_view DiscoveryToken = "RkwpzRkq";

// The host takes a datagram as a join request when its text, up to its first zero byte,
// is the token exactly.
bool IsJoinRequest(std::string_view datagram);

// The host's answer: the token, then the seed in decimal as a signed 32-bit number.
std::string FormatAnswer(std::uint32_t seed);

// The seed in an answer: any datagram starting with the token. After it, as a 32-bit
// strtol reads it: white space, a sign, digits; no digits give 0, and a number out of
// range stops at the nearest limit. Nothing when the datagram is no answer.
std::optional<std::int32_t> ParseAnswer(std::string_view datagram);

}  // namespace medivox
