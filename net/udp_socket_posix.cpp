// The socket calls over BSD sockets.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "net/udp_socket.h"

namespace medivox {

namespace {
int Fd(SocketHandle socket) {
  return static_cast<int>(socket);
}
const sockaddr* AsSockaddr(const sockaddr_in& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

constexpr int ReceiveBufferBytes = 1 << 20;

// The open sockets, as descriptor + 1 (0 is a free slot), for the fork handler. There is no
// close-on-fork flag (close-on-exec does not help: the child does not exec), so the child
// closes them itself, before it runs anything else.
constexpr int MaxOpenSockets = 64;
std::atomic<int> openSockets[MaxOpenSockets];
static_assert(std::atomic<int>::is_always_lock_free, "used in a child right after fork");

void CloseSocketsInChild() {
  for (std::atomic<int>& slot : openSockets) {
    const int entry = slot.load();
    if (entry != 0) (void)::close(entry - 1);
  }
}

void Remember(int fd) {
  static std::once_flag once;
  std::call_once(once, [] { (void)::pthread_atfork(nullptr, nullptr, CloseSocketsInChild); });
  for (std::atomic<int>& slot : openSockets) {
    int free = 0;
    if (slot.compare_exchange_strong(free, fd + 1)) return;
  }
}

void Forget(int fd) {
  for (std::atomic<int>& slot : openSockets) {
    int entry = fd + 1;
    if (slot.compare_exchange_strong(entry, 0)) return;
  }
}
}  // namespace

sockaddr_in Ipv4Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(port);
  result.sin_addr.s_addr = htonl(address);
  return result;
}

bool StartSockets() {
  return true;
}
void StopSockets() {}

SocketHandle OpenUdpSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) return NoSocket;
  const int on = 1;
  (void)::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // Room for a burst while the reader is held up (the system may allow less).
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
  const int flags = ::fcntl(fd, F_GETFL, 0);
  (void)::fcntl(fd, F_SETFL, (flags < 0 ? 0 : flags) | O_NONBLOCK);
  Remember(fd);
  return fd;
}

void CloseUdpSocket(SocketHandle socket) {
  if (socket == NoSocket) return;
  Forget(Fd(socket));
  (void)::close(Fd(socket));
}

bool BindUdpSocket(SocketHandle socket, std::uint16_t port) {
  return BindUdpSocket(socket, Ipv4Address(INADDR_ANY, port));
}

bool BindUdpSocket(SocketHandle socket, const sockaddr_in& local) {
  return ::bind(Fd(socket), AsSockaddr(local), sizeof local) == 0;
}

sockaddr_in LocalAddress(SocketHandle socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (::getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0) return {};
  return local;
}

bool ConnectUdpSocket(SocketHandle socket, const sockaddr_in& peer) {
  return ::connect(Fd(socket), AsSockaddr(peer), sizeof peer) == 0;
}

bool SendDatagram(SocketHandle socket, const void* bytes, std::size_t size, const sockaddr_in& to) {
  return ::sendto(Fd(socket), bytes, size, 0, AsSockaddr(to), sizeof to) >= 0;
}

long ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity, sockaddr_in& from) {
  socklen_t fromLength = sizeof from;
  // MSG_TRUNC: the datagram's real length, so a longer one can be told from a fitting one.
  const ssize_t length = ::recvfrom(Fd(socket), buffer, capacity, MSG_TRUNC | MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
  return length < 0 ? NothingWaiting : static_cast<long>(length);
}

void WaitForDatagram(SocketHandle socket, int milliseconds) {
  pollfd waiting{Fd(socket), POLLIN, 0};
  (void)::poll(&waiting, 1, milliseconds);
}

}  // namespace medivox
