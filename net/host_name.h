#pragma once

// Resolving the host a player types for --join.

#include <cstdint>
#include <optional>
#include <string>

#include "net/ipv4.h"

namespace medivox {

// The IPv4 address of a host name or a dotted address, on `port`; none when it has none. A
// name may take the system's resolver a while.
std::optional<sockaddr_in> ResolveHost(const std::string& name, std::uint16_t port);

}  // namespace medivox
