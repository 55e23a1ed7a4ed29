#pragma once

// The machine's IPv4 interfaces, and what discovery makes of them: where a join request is
// broadcast, and which addresses a host can tell the other player. Listing them is the one
// part per platform (interfaces_posix.cpp, interfaces_win.cpp); the rest is plain data.

#include <cstdint>
#include <string>
#include <vector>

#include "net/ipv4.h"

namespace medivox {

// One IPv4 address of one interface; addresses in host byte order.
struct NetworkInterface {
  std::string name;
  std::uint32_t address = 0;
  std::uint32_t netmask = 0;
  bool up = false;
  bool loopback = false;
  // Its link carries broadcasts (not a point-to-point link such as most VPN tunnels).
  bool broadcast = false;
};

// Every IPv4 address of every interface, as the system lists them; empty when it cannot.
std::vector<NetworkInterface> ListNetworkInterfaces();

// 255.255.255.255 first, then the directed broadcast address of every interface that is up,
// not loopback and can broadcast, each once; all on `port`.
std::vector<sockaddr_in> BroadcastTargets(const std::vector<NetworkInterface>& interfaces,
                                          std::uint16_t port);

// The addresses another player could type to reach this machine: every interface that is up
// and not loopback, point-to-point ones (a VPN) included, in dotted form, each once.
std::vector<std::string> ReachableAddresses(const std::vector<NetworkInterface>& interfaces);

}  // namespace medivox
