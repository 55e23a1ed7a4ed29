// IPv4 socket addresses: building, writing and comparing them.

#include "net/ipv4.h"

namespace medivox {

namespace {
// Addresses and ports are stored in network order: the bytes as written, highest first.
const unsigned char* BytesOf(const void* field) {
  return static_cast<const unsigned char*>(field);
}
}  // namespace

std::uint16_t PortOf(const sockaddr_in& address) {
  const unsigned char* port = BytesOf(&address.sin_port);
  return static_cast<std::uint16_t>(port[0] << 8 | port[1]);
}

std::string Dotted(const sockaddr_in& address) {
  const unsigned char* bytes = BytesOf(&address.sin_addr);
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
         std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
}

bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port &&
         a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace medivox
