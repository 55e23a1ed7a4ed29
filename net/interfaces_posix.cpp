// The machine's IPv4 interfaces, from getifaddrs.

#include <ifaddrs.h>
#include <net/if.h>

#include "net/interfaces.h"

namespace medivox {

std::vector<NetworkInterface> ListNetworkInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  std::vector<NetworkInterface> interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    NetworkInterface found;
    found.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    found.address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    // The broadcast address is worked out from the netmask: an address added without one
    // lists none here, yet the system still takes the subnet's broadcast.
    if (entry->ifa_netmask != nullptr) {
      found.netmask =
          ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
    }
    // IFF_RUNNING too: an interface set up but without a carrier reaches nobody.
    found.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    found.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    found.broadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;
    interfaces.push_back(std::move(found));
  }
  ::freeifaddrs(list);
  return interfaces;
}

}  // namespace medivox
