#include "net/interfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/host_name.h"
#include "net_support.h"

namespace medivox {
namespace {

using Strings = std::vector<std::string>;

// The four shapes an interface takes in these tests: only Lan and Down set the broadcast flag, and
// only Down is not up.
enum Kind { Lan, Down, Loopback, PointToPoint };

NetworkInterface Make(Kind kind, const char* dotted, int prefix) {
  NetworkInterface made;
  unsigned a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d), 4) << dotted;
  made.address = a << 24 | b << 16 | c << 8 | d;
  // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined; /24 gives ~0u <<
  // 8, that is 0xFFFFFF00.
  made.netmask = prefix == 0 ? 0u : ~0u << (32 - prefix);
  made.up = kind != Down;
  made.loopback = kind == Loopback;
  made.broadcast = kind == Lan || kind == Down;
  return made;
}

Strings Targets(const std::vector<NetworkInterface>& interfaces) {
  Strings shown;
  // The order BroadcastTargets returns is kept, so every case checks order as well as content.
  for (const sockaddr_in& target : BroadcastTargets(interfaces, DiscoveryPort)) {
    shown.push_back(Describe(target));
  }
  return shown;
}

TEST(BroadcastTargets, AllOnesFirstThenEachBroadcastingLanOnce) {
  struct Case {
    const char* name;
    std::vector<NetworkInterface> interfaces;
    Strings targets;
  };
  const Case cases[] = {
      {"nothing listed", {}, {"255.255.255.255:4000"}},
      {"one LAN",
       {Make(Loopback, "127.0.0.1", 8), Make(Lan, "192.168.1.20", 24)},
       {"255.255.255.255:4000", "192.168.1.255:4000"}},
      {"Wi-Fi, Ethernet and a VM bridge, in the system's order",
       {Make(Lan, "192.168.1.20", 24), Make(Lan, "10.213.0.7", 16), Make(Lan, "172.16.5.1", 20)},
       {"255.255.255.255:4000", "192.168.1.255:4000", "10.213.255.255:4000", "172.16.15.255:4000"}},
      {"two addresses on one subnet",
       {Make(Lan, "192.168.1.20", 24), Make(Lan, "192.168.1.21", 24)},
       {"255.255.255.255:4000", "192.168.1.255:4000"}},
      {"down, loopback, a tunnel, /31 and /32 carry no broadcast",
       {Make(Down, "192.168.9.2", 24), Make(Loopback, "127.0.0.1", 8),
        Make(PointToPoint, "10.8.0.6", 24), Make(Lan, "10.1.1.0", 31), Make(Lan, "10.2.2.2", 32)},
       {"255.255.255.255:4000"}},
      {"a /30 still has one",
       {Make(Lan, "10.3.3.1", 30)},
       {"255.255.255.255:4000", "10.3.3.3:4000"}},
      {"a /0 broadcasts to all ones, once", {Make(Lan, "10.4.4.4", 0)}, {"255.255.255.255:4000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Targets(c.interfaces), c.targets) << c.name;
}

TEST(ReachableAddresses, EveryUpAddressButLoopbackIncludingTunnels) {
  const std::vector<NetworkInterface> interfaces = {
      Make(Loopback, "127.0.0.1", 8),
      Make(Lan, "192.168.1.20", 24),
      Make(Down, "192.168.9.2", 24),
      Make(PointToPoint, "10.8.0.6", 24),
      // The same address again, and one not yet given an address.
      Make(Lan, "192.168.1.20", 24),
      Make(Lan, "0.0.0.0", 0),
  };
  EXPECT_EQ(ReachableAddresses(interfaces), (Strings{"192.168.1.20", "10.8.0.6"}));
  EXPECT_EQ(ReachableAddresses({}), Strings{});
}

// Reads the system's list; nothing is sent.
TEST(NetworkInterfaces, TheSystemListHasTheLoopbackAddress) {
  bool found = false;
  for (const NetworkInterface& listed : ListNetworkInterfaces()) {
    if (listed.address != Ipv4Loopback) continue;
    found = true;
    EXPECT_TRUE(listed.loopback);
    // 0xFF000000 is the /8 mask in host order.
    EXPECT_EQ(listed.netmask, 0xFF000000u);
    EXPECT_FALSE(listed.name.empty());
  }
  EXPECT_TRUE(found);
}

// Dotted addresses only: a name would ask a name server beyond this machine.
TEST(ResolveHost, DottedAddressesOnTheDiscoveryPort) {
  const auto loopback = ResolveHost("127.0.0.1", DiscoveryPort);
  ASSERT_TRUE(loopback);
  EXPECT_EQ(Describe(*loopback), "127.0.0.1:4000");
  const auto lan = ResolveHost("10.213.1.2", DiscoveryPort);
  ASSERT_TRUE(lan);
  EXPECT_EQ(Describe(*lan), "10.213.1.2:4000");
  // An empty host gives no address at all.
  EXPECT_FALSE(ResolveHost("", DiscoveryPort));
}

}  // namespace
}  // namespace medivox
