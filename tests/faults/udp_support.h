#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <string>

namespace medivox {

// A non-blocking UDP socket on 127.0.0.1, port of the system's choice.
class UdpSocket {
 public:
  // receiveBuffer > 0: asks for that many bytes of receive buffer (beyond the system's
  // limit where the process may).
  explicit UdpSocket(int receiveBuffer = 0);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  int fd() const { return fd_; }
  sockaddr_in address() const { return address_; }
  void SendTo(const UdpSocket& to, const std::string& bytes) const;
  // Reads until nothing waits; returns how many datagrams it read.
  std::size_t Drain() const;

 private:
  int fd_ = -1;
  sockaddr_in address_{};
};

// How many datagrams of `size` bytes a socket with that receive buffer holds here.
std::size_t HeldDatagrams(int receiveBuffer, std::size_t size);

}  // namespace medivox
