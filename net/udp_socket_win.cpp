// Winsock's own header first: the extensions build on it.
#include <winsock2.h>
// The extensions: SIO_UDP_CONNRESET.
#include <mswsock.h>
#include <ws2tcpip.h>

#include <climits>

#include "net/udp_socket.h"

namespace medivox {

namespace {
SOCKET Handle(SocketHandle socket) {
  return static_cast<SOCKET>(socket);
}
const sockaddr* AsSockaddr(const sockaddr_in& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}
// A datagram that failed to arrive can cost at most this many extra reads; the rest wait.
constexpr int MaxSkippedErrors = 64;
}  // namespace

sockaddr_in Ipv4Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(port);
  result.sin_addr.s_addr = htonl(address);
  return result;
}

bool StartSockets() {
  WSADATA data;
  return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void StopSockets() {
  (void)::WSACleanup();
}

SocketHandle OpenUdpSocket() {
  // Not inherited by any program the game might start, as SOCK_CLOEXEC on POSIX.
  const SOCKET s =
      ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return NoSocket;
  const BOOL on = TRUE;
  (void)::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  u_long nonBlocking = 1;
  (void)::ioctlsocket(s, FIONBIO, &nonBlocking);
  // Windows reports an ICMP "port unreachable" for an earlier send as a failed receive on
  // the socket; a peer that is not listening yet must not look like an empty socket.
  BOOL report = FALSE;
  DWORD returned = 0;
  (void)::WSAIoctl(s, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
                   nullptr);
  return static_cast<SocketHandle>(s);
}

void CloseUdpSocket(SocketHandle socket) {
  if (socket != NoSocket) (void)::closesocket(Handle(socket));
}

bool BindUdpSocket(SocketHandle socket, std::uint16_t port) {
  return BindUdpSocket(socket, Ipv4Address(INADDR_ANY, port));
}

bool BindUdpSocket(SocketHandle socket, const sockaddr_in& local) {
  return ::bind(Handle(socket), AsSockaddr(local), sizeof local) == 0;
}

sockaddr_in LocalAddress(SocketHandle socket) {
  sockaddr_in local{};
  int length = sizeof local;
  if (::getsockname(Handle(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0) return {};
  return local;
}

bool ConnectUdpSocket(SocketHandle socket, const sockaddr_in& peer) {
  return ::connect(Handle(socket), AsSockaddr(peer), sizeof peer) == 0;
}

bool SendDatagram(SocketHandle socket, const void* bytes, std::size_t size, const sockaddr_in& to) {
  if (size > static_cast<std::size_t>(INT_MAX)) return false;
  const char* data = static_cast<const char*>(bytes);
  const int length = static_cast<int>(size);
  if (::sendto(Handle(socket), data, length, 0, AsSockaddr(to), sizeof to) != SOCKET_ERROR) {
    return true;
  }
  // A connected socket may refuse an address even when it is the peer's own: send to it.
  return ::WSAGetLastError() == WSAEISCONN &&
         ::send(Handle(socket), data, length, 0) != SOCKET_ERROR;
}

long ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity, sockaddr_in& from) {
  const int room =
      capacity > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(capacity);
  for (int i = 0; i <= MaxSkippedErrors; ++i) {
    int fromLength = sizeof from;
    const int length = ::recvfrom(Handle(socket), static_cast<char*>(buffer), room, 0,
                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length != SOCKET_ERROR) return length;
    switch (::WSAGetLastError()) {
      // Winsock fills the buffer and drops the rest without telling the real length: one
      // byte more than fits says "longer", which is all the callers ask.
      case WSAEMSGSIZE:
        return static_cast<long>(room) + 1;
      // The ICMP report of an earlier send (where it could not be switched off) or a
      // network that went away: that datagram is gone, the next may be waiting.
      case WSAECONNRESET:
      case WSAENETRESET:
        continue;
      default:
        return NothingWaiting;
    }
  }
  return NothingWaiting;
}

void WaitForDatagram(SocketHandle socket, int milliseconds) {
  WSAPOLLFD waiting{};
  waiting.fd = Handle(socket);
  waiting.events = POLLRDNORM;
  (void)::WSAPoll(&waiting, 1, milliseconds);
}

}  // namespace medivox
