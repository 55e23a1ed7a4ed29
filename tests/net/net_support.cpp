#include "net_support.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/test_hooks.h"

namespace medivox {

sockaddr_in Loopback(std::uint16_t port) {
  return Ipv4Address(INADDR_LOOPBACK, port);
}

std::string Describe(const sockaddr_in& address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
  return std::string(text.data()) + ":" + std::to_string(ntohs(address.sin_port));
}

UdpPeer::UdpPeer() {
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) throw std::runtime_error("socket");
  const sockaddr_in any = Loopback(0);
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address_;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address_), &length);
}

UdpPeer::~UdpPeer() {
  ::close(socket_);
}

void UdpPeer::Send(const std::string& bytes, const sockaddr_in& to) const {
  if (::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("sendto");
  }
}

std::optional<UdpPeer::Datagram> UdpPeer::Receive(std::chrono::milliseconds within) const {
  pollfd waiting{socket_, POLLIN, 0};
  if (::poll(&waiting, 1, static_cast<int>(within.count())) != 1) return std::nullopt;
  std::array<char, 256> buffer{};
  Datagram datagram;
  socklen_t length = sizeof datagram.from;
  const ssize_t size = ::recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&datagram.from), &length);
  if (size < 0) return std::nullopt;
  datagram.bytes.assign(buffer.data(), static_cast<std::size_t>(size));
  return datagram;
}

std::string Bytes(const MatchMessage& message) {
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  return std::string(bytes.begin(), bytes.end());
}

void ResetSession(NetSession& session) {
  CloseSocket(session);
  session.inboundQueue.clear();
  session.peerAddress = {};
  session.seed = 0;
  session.opponentJoined.store(0);
  session.join = {};
  session.joinHost.reset();
}

sockaddr_in BindToLoopback(NetSession& session) {
  const sockaddr_in any = Loopback(0);
  if (::bind(static_cast<int>(session.udpSocket), reinterpret_cast<const sockaddr*>(&any),
             sizeof any) != 0) {
    throw std::runtime_error("bind");
  }
  return LocalAddress(session.udpSocket);
}

void ReceiveUntil(NetSession& session, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  while (session.inboundQueue.size() < count && std::chrono::steady_clock::now() < deadline) {
    ReceiveMatchMessages(session);
    std::this_thread::sleep_for(1ms);
  }
}

bool WaitForOpponent(const NetSession& session) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (session.opponentJoined.load(std::memory_order_acquire) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool DiscoveryPortInUse() {
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(DiscoveryPort);
  const bool inUse = ::bind(probe, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0;
  ::close(probe);
  return inUse;
}

TestClock::TestClock(std::uint32_t start, Mode mode) {
  SetTestClock(start);
  driver_ = std::thread([this, mode] {
    std::unique_lock lock(mutex_);
    if (mode == Frozen) {
      if (!stop_.wait_for(lock, 5s, [this] { return stopping_; })) AdvanceTestClock(60'000);
      return;
    }
    auto last = std::chrono::steady_clock::now();
    while (!stop_.wait_for(lock, 2ms, [this] { return stopping_; })) {
      const auto now = std::chrono::steady_clock::now();
      const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
      AdvanceTestClock(static_cast<std::uint32_t>(step.count()));
      last += step;
    }
  });
}

TestClock::~TestClock() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  driver_.join();
  UseRealClock();
}

}  // namespace medivox
