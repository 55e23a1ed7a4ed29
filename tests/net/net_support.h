#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/net_internal.h"

namespace medivox {

using namespace std::chrono_literals;

sockaddr_in Loopback(std::uint16_t port);
std::string Describe(const sockaddr_in& address);

// A plain UDP socket on 127.0.0.1 playing the other side, or a stranger.
class UdpPeer {
 public:
  UdpPeer();
  ~UdpPeer();
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  sockaddr_in address() const { return address_; }
  void Send(const std::string& bytes, const sockaddr_in& to) const;
  struct Datagram {
    std::string bytes;
    sockaddr_in from{};
  };
  // The next datagram, or nothing once the time is up.
  std::optional<Datagram> Receive(std::chrono::milliseconds within = 2s) const;

 private:
  SocketHandle socket_ = NoSocket;
  sockaddr_in address_{};
};

std::string Bytes(const MatchMessage& message);

// Back to the state the program starts in: no socket, no peer, nothing queued.
void ResetSession(NetSession& session);

using Lines = std::vector<std::string>;

// The process's session from the program-start state, reports recorded instead of shown.
class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Hosting binds UDP port 4000 on this machine; the requests come from 127.0.0.1 only.
class HostTest : public DiscoveryTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Binds the session's socket to 127.0.0.1 on a port of the system's choice.
sockaddr_in BindToLoopback(NetSession& session);

// Reads until the queue holds `count` messages or a second has passed.
void ReceiveUntil(NetSession& session, std::size_t count);

// Waits (bounded) for the host's flag with acquire ordering, as the waiting screen does.
bool WaitForOpponent(const NetSession& session);

// Whether something on this machine holds UDP port 4000.
bool DiscoveryPortInUse();

// The game clock for one test. Frozen: stays at `start`, but jumps a minute ahead after a few
// real seconds so a broken wait cannot hang the test. Running: moves on with real time.
class TestClock {
 public:
  enum Mode { Frozen, Running };
  TestClock(std::uint32_t start, Mode mode);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread driver_;
};

// Runs `body` on a thread (a fake host answering a join, say) and joins it on destruction.
class Background {
 public:
  template <typename Body>
  explicit Background(Body body) : thread_(std::move(body)) {}
  ~Background() { thread_.join(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  std::thread thread_;
};

}  // namespace medivox
