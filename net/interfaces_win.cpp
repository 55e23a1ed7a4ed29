// Winsock's own header first: the IP helper's builds on it.
#include <winsock2.h>
// After it:
#include <iphlpapi.h>
#include <ws2tcpip.h>

#include <vector>

#include "net/interfaces.h"

namespace medivox {

namespace {

// Turns a prefix length into a host-order netmask: 24 gives 0xFFFFFF00. Lengths 0 and 32 or more
// are handled apart, because shifting a 32-bit value by 32 is undefined.
std::uint32_t PrefixMask(unsigned length) {
  return length == 0 ? 0u : length >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - length)) - 1u);
}

// Point-to-point links (dial-up, most tunnels) carry no broadcasts.
bool CarriesBroadcasts(IFTYPE type) {
  return type != IF_TYPE_PPP && type != IF_TYPE_TUNNEL && type != IF_TYPE_SOFTWARE_LOOPBACK;
}

}  // namespace

std::vector<NetworkInterface> ListNetworkInterfaces() {
  constexpr ULONG Flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                          GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
  // The list may grow between asking its size and reading it: try a few times.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // When the buffer is short, GetAdaptersAddresses writes the size it needs into `size`, so each
  // retry resizes to the latest need. After four overflows the result is still
  // ERROR_BUFFER_OVERFLOW and the list comes back empty.
  for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = ::GetAdaptersAddresses(AF_INET, Flags, nullptr,
                                    reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) return {};

  std::vector<NetworkInterface> interfaces;
  for (const IP_ADAPTER_ADDRESSES* adapter =
           reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
       adapter != nullptr; adapter = adapter->Next) {
    // An adapter may carry several IPv4 addresses; each becomes its own entry, sharing the
    // adapter's name, state and type.
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
         unicast != nullptr; unicast = unicast->Next) {
      const SOCKADDR* address = unicast->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != AF_INET) continue;
      NetworkInterface found;
      found.name = adapter->AdapterName != nullptr ? adapter->AdapterName : "";
      found.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
      // Windows lists no netmask here, only the on-link prefix length, so the mask is built from
      // it.
      found.netmask = PrefixMask(unicast->OnLinkPrefixLength);
      // The operational state alone decides whether the entry is up.
      found.up = adapter->OperStatus == IfOperStatusUp;
      found.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
      found.broadcast = CarriesBroadcasts(adapter->IfType);
      interfaces.push_back(std::move(found));
    }
  }
  return interfaces;
}

}  // namespace medivox
