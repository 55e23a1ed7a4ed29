#pragma once

// The few UDP calls the game makes, over BSD sockets or Winsock (one file per platform).
// Every socket is non-blocking and may broadcast; nothing here knows the wire format.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/ipv4.h"

namespace medivox {

using SocketHandle = std::intptr_t;
inline constexpr SocketHandle NoSocket = -1;

// Brings up the system's socket library where it needs it (Winsock); false when it failed.
bool StartSockets();
void StopSockets();

// A non-blocking IPv4 UDP socket that may broadcast; NoSocket when none can be made. A child
// process never keeps it: SDL shows message boxes from a forked child, which would otherwise
// hold the socket (and the game's port) after the game has ended.
SocketHandle OpenUdpSocket();
void CloseUdpSocket(SocketHandle socket);
// Binds to the port on every local address.
bool BindUdpSocket(SocketHandle socket, std::uint16_t port);
// Binds to one address and port (the tests' loopback peers: 127.0.0.1, port 0).
bool BindUdpSocket(SocketHandle socket, const sockaddr_in& local);
// The address and port the socket is bound to (port 0 before a bind or a send).
sockaddr_in LocalAddress(SocketHandle socket);

// From now on the socket takes datagrams from this address and port only: the system drops
// everyone else's before they reach its receive queue, so a flood from strangers cannot
// crowd out the peer's datagrams. Sends to the peer go on as before.
bool ConnectUdpSocket(SocketHandle socket, const sockaddr_in& peer);

bool SendDatagram(SocketHandle socket, const void* bytes, std::size_t size, const sockaddr_in& to);

inline constexpr long NothingWaiting = -1;
// Takes the next waiting datagram into the buffer. Returns its length, which is more than
// `capacity` when the datagram was longer (the rest is lost), or NothingWaiting.
long ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity, sockaddr_in& from);

// Waits at most this long for a datagram to arrive.
void WaitForDatagram(SocketHandle socket, int milliseconds);

}  // namespace medivox
