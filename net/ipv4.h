#pragma once

// IPv4 socket addresses, as the system's socket headers declare them.

#include <cstdint>
#include <string>

// The one place a system header is chosen by platform: the rest of the code sees sockaddr_in.
#ifdef _WIN32
// The address types alone: <winsock2.h> brings <windows.h>, whose macros (E_FAIL, ERROR,
// small, ...) would reach the game through this header. udp_socket_win.cpp includes it.
#include <psdk_inc/_ip_types.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#endif

namespace medivox {

// Host-order addresses for Ipv4Address.
inline constexpr std::uint32_t Ipv4Any = 0x00000000;
inline constexpr std::uint32_t Ipv4Loopback = 0x7F000001;
inline constexpr std::uint32_t Ipv4Broadcast = 0xFFFFFFFF;

// An IPv4 socket address from a host-order address and port (udp_socket_*.cpp: it needs
// the system's definitions).
sockaddr_in Ipv4Address(std::uint32_t address, std::uint16_t port);
// The port in host order.
std::uint16_t PortOf(const sockaddr_in& address);
// "a.b.c.d", or "?" when it cannot be written.
std::string Dotted(const sockaddr_in& address);
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b);

}  // namespace medivox
