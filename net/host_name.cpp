// Turning a typed host name or address into a socket address.

#include "net/host_name.h"

#include "net/system_sockets.h"
#include "net/udp_socket.h"

namespace medivox {

// An empty name gives nothing without a lookup. Winsock is started only for the lookup and stopped
// again before returning, whether or not the name resolved.
std::optional<sockaddr_in> ResolveHost(const std::string& name, std::uint16_t port) {
  if (name.empty() || !StartSockets()) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  std::optional<sockaddr_in> address;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
    // The loop ends at the first IPv4 entry, so when a name has several addresses, the first one
    // the resolver lists wins.
    for (const addrinfo* entry = found; entry != nullptr && !address; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
      sockaddr_in result = *reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      result.sin_port = htons(port);
      address = result;
    }
    ::freeaddrinfo(found);
  }
  StopSockets();
  return address;
}

}  // namespace medivox
