// Arbitrary discovery datagrams, as the host's listener and the joiner read them: the join
// request test and the answer's seed, each checked against the C library reading the same
// zero-filled 32-byte buffer, and the host's own answers read back to their seed.
//
// Input: the datagram's bytes (the first 32 are what a receive takes).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "net/discovery_text.h"

namespace {

constexpr std::size_t ReceiveBufferSize = 32;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The datagram as text: its bytes over a zero-filled buffer, read up to the first zero.
struct Text {
  char bytes[ReceiveBufferSize + 1] = {};
  explicit Text(std::string_view datagram) { std::memcpy(bytes, datagram.data(), datagram.size()); }
};

std::int32_t StrtolAs32Bits(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace medivox;
  const std::string_view datagram(reinterpret_cast<const char*>(data),
                                  std::min(size, ReceiveBufferSize));
  const Text text(datagram);

  // The host: the text up to its first zero is the token, nothing more or less.
  Check(IsJoinRequest(datagram) == (std::strcmp(text.bytes, "RkwpzRkq") == 0), "join request");

  // The joiner: an answer starts with the token; its seed is what strtol reads after it.
  const std::optional<std::int32_t> seed = ParseAnswer(datagram);
  const bool answer = datagram.size() >= DiscoveryToken.size() &&
                      std::memcmp(datagram.data(), DiscoveryToken.data(), 8) == 0;
  Check(seed.has_value() == answer, "answer recognised");
  if (answer) Check(*seed == StrtolAs32Bits(text.bytes + 8), "seed as strtol reads it");

  // The host's answer for a seed from the input reads back to that seed, and is no request.
  std::uint32_t clock = 0;
  std::memcpy(&clock, data, std::min(size, sizeof clock));
  const std::string made = FormatAnswer(clock);
  Check(made.size() >= 9 && made.size() <= 19, "answer length");
  Check(ParseAnswer(made) == static_cast<std::int32_t>(clock), "answer read back");
  Check(!IsJoinRequest(made), "an answer is no request");
  return 0;
}
