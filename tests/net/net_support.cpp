/*
 * Implements the network test helpers. They cover loopback addresses and their "a.b.c.d:port"
 * text, and the UdpPeer socket that plays opponent or stranger. They also provide session reset,
 * bounded polling of the shared netSession, a probe for port 4000, and a TestClock that moves the
 * game clock from a background thread. DiscoveryTest and HostTest wrap each test in ResetSession
 * with reports recorded. HostTest skips when the port is taken and afterwards checks that the port
 * was released.
 */
#include "net_support.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "tests/loopback_socket.h"

namespace medivox {

sockaddr_in Loopback(std::uint16_t port) {
  return Ipv4Address(Ipv4Loopback, port);
}

std::string Describe(const sockaddr_in& address) {
  return Dotted(address) + ":" + std::to_string(PortOf(address));
}

UdpPeer::UdpPeer() : socket_(test::LoopbackSocket()) {
  // A failed socket throws from the constructor, so a constructed UdpPeer always holds an open
  // socket and knows its address.
  if (socket_ == NoSocket) throw std::runtime_error("no loopback socket");
  address_ = test::AddressOf(socket_);
}

UdpPeer::~UdpPeer() {
  test::CloseLoopbackSocket(socket_);
}

void UdpPeer::Send(const std::string& bytes, const sockaddr_in& to) const {
  if (!SendDatagram(socket_, bytes.data(), bytes.size(), to)) throw std::runtime_error("sendto");
}

std::optional<UdpPeer::Datagram> UdpPeer::Receive(std::chrono::milliseconds within) const {
  std::array<char, 256> buffer{};
  Datagram datagram;
  // Reads once without waiting; only when nothing is there does it wait up to `within` and read
  // again, so an already queued datagram returns at once.
  long size = ReceiveDatagram(socket_, buffer.data(), buffer.size(), datagram.from);
  if (size == NothingWaiting) {
    WaitForDatagram(socket_, static_cast<int>(within.count()));
    size = ReceiveDatagram(socket_, buffer.data(), buffer.size(), datagram.from);
  }
  if (size == NothingWaiting) return std::nullopt;
  // std::min keeps the copy within the 256-byte buffer even if the reported size is larger.
  datagram.bytes.assign(buffer.data(), std::min(static_cast<std::size_t>(size), buffer.size()));
  return datagram;
}

std::string Bytes(const MatchMessage& message) {
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  return std::string(bytes.begin(), bytes.end());
}

void ResetSession(NetSession& session) {
  // The socket is closed first; then the queue, peer, seed, opponentJoined flag and join state go
  // back to their start values.
  CloseSocket(session);
  session.inboundQueue.clear();
  session.peerAddress = {};
  session.seed = 0;
  session.opponentJoined.store(0);
  session.join = {};
  session.joinHost.reset();
}

void DiscoveryTest::SetUp() {
  RecordReportsForTest(true);
  ResetSession(netSession);
}

void DiscoveryTest::TearDown() {
  ResetSession(netSession);
  RecordReportsForTest(false);
}

void HostTest::SetUp() {
  // Hosting must bind the discovery port, so the test is skipped when another process holds it.
  if (DiscoveryPortInUse()) GTEST_SKIP() << "UDP port 4000 is held by another process";
  DiscoveryTest::SetUp();
}

void HostTest::TearDown() {
  DiscoveryTest::TearDown();
  // Checks that ResetSession's CloseSocket really released port 4000.
  EXPECT_FALSE(DiscoveryPortInUse()) << "port 4000 still bound after CloseSocket";
}

sockaddr_in BindToLoopback(NetSession& session) {
  if (!BindUdpSocket(session.udpSocket, Loopback(0))) throw std::runtime_error("bind");
  return LocalAddress(session.udpSocket);
}

void ReceiveUntil(NetSession& session, std::size_t count) {
  // Polls every millisecond for at most one second, so a message that never arrives ends the wait
  // instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  while (session.inboundQueue.size() < count && std::chrono::steady_clock::now() < deadline) {
    ReceiveMatchMessages(session);
    std::this_thread::sleep_for(1ms);
  }
}

bool WaitForOpponent(const NetSession& session) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  // Polls each millisecond for up to two seconds; false means the flag stayed 0 the whole time.
  while (session.opponentJoined.load(std::memory_order_acquire) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool DiscoveryPortInUse() {
  // If sockets cannot be started, the port counts as in use, so host tests skip.
  if (!StartSockets()) return true;
  const SocketHandle probe = OpenUdpSocket();
  // The probe is a fresh socket bound to DiscoveryPort; failing to open one also counts as in use.
  const bool inUse = probe == NoSocket || !BindUdpSocket(probe, DiscoveryPort);
  CloseUdpSocket(probe);
  StopSockets();
  return inUse;
}

TestClock::TestClock(std::uint32_t start, Mode mode) {
  SetTestClock(start);
  driver_ = std::thread([this, mode] {
    std::unique_lock lock(mutex_);
    if (mode == Frozen) {
      // Frozen mode waits up to five seconds for the destructor; if it does not come, the clock
      // jumps 60,000 ms so a wait on game time can finish.
      if (!stop_.wait_for(lock, 5s, [this] { return stopping_; })) AdvanceTestClock(60'000);
      return;
    }
    auto last = std::chrono::steady_clock::now();
    while (!stop_.wait_for(lock, 2ms, [this] { return stopping_; })) {
      const auto now = std::chrono::steady_clock::now();
      // Advances by whole elapsed milliseconds and moves `last` by exactly that much, so leftover
      // fractions carry over: steps of 2.6 ms then 2.6 ms add 2 and then 3.
      const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
      AdvanceTestClock(static_cast<std::uint32_t>(step.count()));
      last += step;
    }
  });
}

// stopping_ is set under the lock before notifying so the driver cannot miss it; the thread is
// joined before the real clock is restored.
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
