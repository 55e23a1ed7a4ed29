#pragma once

// IPv4 socket addresses, as the system's socket headers declare them.

#include <cstdint>
#include <string>

// The one place a system header is chosen by platform: the rest of the code sees sockaddr_in.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#endif

namespace medivox {

// An IPv4 socket address from a host-order address and port.
sockaddr_in Ipv4Address(std::uint32_t address, std::uint16_t port);
// "a.b.c.d", or "?" when it cannot be written.
std::string Dotted(const sockaddr_in& address);
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b);

}  // namespace medivox
