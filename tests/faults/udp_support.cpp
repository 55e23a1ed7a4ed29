/*
 * Wraps a non-blocking loopback UDP socket for the fault tests and measures how many equal-size
 * datagrams a receive buffer really holds. Each socket reads back the port the system picked, so
 * other sockets can send to it. HeldDatagrams floods a fresh receiver from a second socket, then
 * counts what Drain can read.
 */
#include "tests/faults/udp_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace medivox {

namespace {
// Far more than any buffer here holds; bounds every loop below.
constexpr std::size_t MaxDatagrams = 100000;
}  // namespace

UdpSocket::UdpSocket(int receiveBuffer) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  // SO_RCVBUFFORCE may go past the system's limit but needs privilege; when it fails, SO_RCVBUF is
  // tried instead, which the kernel caps at its limit.
  if (receiveBuffer > 0 &&
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer) != 0) {
    (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  address_.sin_family = AF_INET;
  address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address gives port 0, so bind picks a port; getsockname then writes the chosen port
  // back into address_.
  socklen_t length = sizeof address_;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof address_) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0) {
    ::close(fd_);
    throw std::runtime_error("bind");
  }
}

UdpSocket::~UdpSocket() {
  ::close(fd_);
}

void UdpSocket::SendTo(const UdpSocket& to, const std::string& bytes) const {
  const sockaddr_in target = to.address();
  (void)::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target);
}

std::size_t UdpSocket::Drain() const {
  std::size_t count = 0;
  char byte;
  while (count < MaxDatagrams && ::recv(fd_, &byte, 1, MSG_DONTWAIT) >= 0) ++count;
  return count;
}

std::size_t HeldDatagrams(int receiveBuffer, std::size_t size) {
  const UdpSocket receiver(receiveBuffer);
  const UdpSocket sender;
  const std::string bytes(size, 'x');
  for (std::size_t i = 0; i < MaxDatagrams / 10; ++i) sender.SendTo(receiver, bytes);
  return receiver.Drain();
}

}  // namespace medivox
