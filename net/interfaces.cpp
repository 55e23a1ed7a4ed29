// Where join requests go: every interface's broadcast address.

#include "net/interfaces.h"

#include <algorithm>

namespace medivox {

namespace {

// A /31 (two hosts on a point-to-point link) or a /32 has no broadcast address.
bool HasDirectedBroadcast(const NetworkInterface& candidate) {
  return (~candidate.netmask & 0x3u) == 0x3u;
}

bool Usable(const NetworkInterface& candidate) {
  return candidate.up && !candidate.loopback && candidate.address != 0;
}

}  // namespace

std::vector<sockaddr_in> BroadcastTargets(const std::vector<NetworkInterface>& interfaces,
                                          std::uint16_t port) {
  std::vector<std::uint32_t> addresses = {Ipv4Broadcast};
  for (const NetworkInterface& candidate : interfaces) {
    if (!Usable(candidate) || !candidate.broadcast || !HasDirectedBroadcast(candidate)) continue;
    const std::uint32_t directed = candidate.address | ~candidate.netmask;
    // Two addresses on one subnet share its broadcast address.
    if (std::find(addresses.begin(), addresses.end(), directed) == addresses.end()) {
      addresses.push_back(directed);
    }
  }
  std::vector<sockaddr_in> targets;
  targets.reserve(addresses.size());
  for (std::uint32_t address : addresses) targets.push_back(Ipv4Address(address, port));
  return targets;
}

std::vector<std::string> ReachableAddresses(const std::vector<NetworkInterface>& interfaces) {
  std::vector<std::string> shown;
  for (const NetworkInterface& candidate : interfaces) {
    if (!Usable(candidate)) continue;
    std::string dotted = Dotted(Ipv4Address(candidate.address, 0));
    if (std::find(shown.begin(), shown.end(), dotted) == shown.end()) {
      shown.push_back(std::move(dotted));
    }
  }
  return shown;
}

}  // namespace medivox
