#pragma once

// A non-blocking UDP socket on 127.0.0.1 with a port of the system's choosing, for the
// tests and the fuzzer that play the opponent. Made through the game's own socket layer,
// so the same tests run on every platform.

#include "net/ipv4.h"
#include "net/udp_socket.h"

namespace medivox::test {

// NoSocket when the socket cannot be made; the caller decides how to fail.
inline SocketHandle LoopbackSocket() {
  if (!StartSockets()) return NoSocket;
  const SocketHandle socket = OpenUdpSocket();
  if (socket != NoSocket && BindUdpSocket(socket, Ipv4Address(Ipv4Loopback, 0))) return socket;
  CloseUdpSocket(socket);
  StopSockets();
  return NoSocket;
}

inline void CloseLoopbackSocket(SocketHandle socket) {
  if (socket == NoSocket) return;
  CloseUdpSocket(socket);
  StopSockets();
}

inline sockaddr_in AddressOf(SocketHandle socket) {
  return LocalAddress(socket);
}

}  // namespace medivox::test
