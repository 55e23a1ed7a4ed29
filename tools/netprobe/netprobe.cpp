// One side of a LAN game, without screens, for the network-namespace tests; prints what it
// saw for the test to compare.
//   netprobe host          hosts, waits for a joiner, waits for one match message, answers
//                          with a game over
//   netprobe join [--once] [HOST]
//                          joins by the real broadcast on every interface (or at HOST), up
//                          to 5 tries (one with --once), prints how long the join took,
//                          sends an attack and waits for one message
//   netprobe paced-host    hosts; once joined, reads messages once a frame (60 a second) as
//                          the game does, and prints the first one
//   netprobe game-over N [WAIT_MS]
//                          joins with one try only, waits WAIT_MS, then sends game overs, one
//                          each 50 ms, the value counting them (1, 2, ...), N at most
//   netprobe flood ADDRESS PORT RATE SECONDS [FROM]
//                          a stranger (from the local address FROM): junk datagrams (never a
//                          join request), RATE a second, for SECONDS or until SIGTERM; prints
//                          how many went out, and how fast
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/host_name.h"
#include "net/net_session.h"
#include "platform/report.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using medivox::netSession;

constexpr auto Patience = 10s;
constexpr auto FramePeriod = 16ms;

bool WaitUntil(bool (*done)(), std::chrono::milliseconds step = 1ms) {
  const auto deadline = Clock::now() + Patience;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    medivox::FlushQueuedErrorBoxes();
    std::this_thread::sleep_for(step);
  }
  return true;
}

bool MessageArrived() {
  medivox::ReceiveMatchMessages();
  return !netSession.inboundQueue.empty();
}

bool Joined() {
  return netSession.opponentJoined.load(std::memory_order_acquire) != 0;
}

void PrintSeed() {
  std::printf("seed %d\n", static_cast<std::int32_t>(netSession.seed));
  std::fflush(stdout);
}

bool PrintReceived(std::chrono::milliseconds step = 1ms) {
  if (!WaitUntil(MessageArrived, step)) {
    std::printf("no message\n");
    return false;
  }
  const medivox::MatchMessage message = netSession.inboundQueue.front();
  std::printf("received %d %d\n", message.kind, message.value);
  return true;
}

bool Host(std::chrono::milliseconds step) {
  medivox::HostGame();
  std::printf("hosting\n");
  std::fflush(stdout);
  if (!WaitUntil(Joined)) {
    std::printf("nobody joined\n");
    return false;
  }
  PrintSeed();
  return PrintReceived(step);
}

bool Join(int attempts) {
  bool joined = false;
  int attempt = 0;
  while (attempt < attempts && !joined) {
    ++attempt;
    const auto start = Clock::now();
    joined = medivox::JoinGame();
    if (joined) {
      const std::chrono::duration<double, std::milli> took = Clock::now() - start;
      std::printf("joined in %.2f ms\n", took.count());
    }
  }
  std::printf("attempts %d\n", attempt);
  if (!joined) {
    std::printf("no games found\n");
    return false;
  }
  PrintSeed();
  return true;
}

int SendGameOvers(int count, int waitMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds));
  for (int i = 1; i <= count; ++i) {
    medivox::SendMatchMessage({medivox::KindGameOver, static_cast<std::uint8_t>(i)});
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

volatile std::sig_atomic_t stopFlood = 0;

void StopFlood(int) {
  stopFlood = 1;
}

// Junk of 0 to 40 bytes: never the join request, and mostly the size of a match message.
int Flood(const char* address, int port, long rate, int seconds, const char* from) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address, &to.sin_addr) != 1) return 2;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 1;
  if (from != nullptr) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (::inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      return 2;
    }
  }
  std::signal(SIGTERM, StopFlood);
  constexpr int Batch = 64;
  std::mt19937 random(4000);
  std::vector<std::string> junk(Batch);
  std::vector<iovec> parts(Batch);
  std::vector<mmsghdr> messages(Batch);
  for (int i = 0; i < Batch; ++i) {
    junk[i].resize(i % 4 == 0 ? random() % 41 : 5);
    for (char& c : junk[i]) c = static_cast<char>(random());
    if (junk[i].size() >= 4) junk[i][0] = 'x';  // the token starts with 'R'
    parts[i] = {junk[i].data(), junk[i].size()};
    messages[i].msg_hdr.msg_name = &to;
    messages[i].msg_hdr.msg_namelen = sizeof to;
    messages[i].msg_hdr.msg_iov = &parts[i];
    messages[i].msg_hdr.msg_iovlen = 1;
  }
  std::printf("flooding\n");
  std::fflush(stdout);
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  long sent = 0;
  while (Clock::now() < end && stopFlood == 0) {
    // Ahead of the rate: wait for it.
    const auto due =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(sent) / static_cast<double>(rate)));
    if (Clock::now() < due) {
      std::this_thread::sleep_until(due);
      continue;
    }
    const int done = ::sendmmsg(fd, messages.data(), Batch, 0);
    if (done > 0) sent += done;
  }
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("sent %ld in %.1f s: %.0f a second\n", sent, took,
              static_cast<double>(sent) / std::max(took, 1e-3));
  ::close(fd);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: netprobe host | join [--once] [HOST] | paced-host | game-over N [WAIT_MS] |"
               " flood ADDRESS PORT RATE SECONDS [FROM]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string role = argc >= 2 ? argv[1] : "";
  if (role == "flood") {
    if (argc != 6 && argc != 7) return Usage();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return Flood(argv[2], std::atoi(argv[3]), std::max(1L, std::atol(argv[4])), std::atoi(argv[5]),
                 argc == 7 ? argv[6] : nullptr);
  }
  // The host may not be listening yet: a few tries, unless the test wants the one answer.
  int attempts = 5;
  std::optional<std::string> typedHost;
  if (role == "join") {
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--once") == 0) {
        attempts = 1;
      } else if (!typedHost) {
        typedHost = argv[i];
      } else {
        return Usage();
      }
    }
  } else if (role != "host" && role != "paced-host" &&
             !(role == "game-over" && (argc == 3 || argc == 4))) {
    return Usage();
  }
  if (typedHost) {
    const auto address = medivox::ResolveHost(*typedHost, medivox::DiscoveryPort);
    if (!address) {
      std::fprintf(stderr, "unknown host %s\n", typedHost->c_str());
      return 2;
    }
    medivox::SetJoinHost(address);
  }
  medivox::SetMainThreadHere();
  medivox::OpenSocket();
  bool ok = false;
  if (role == "host") {
    ok = Host(1ms);
    if (ok) medivox::SendMatchMessage({medivox::KindGameOver, 1});
  } else if (role == "paced-host") {
    ok = Host(FramePeriod);
  } else if (role == "join") {
    ok = Join(attempts);
    if (ok) {
      medivox::SendMatchMessage({medivox::KindAttack, 2});
      ok = PrintReceived();
    }
  } else {
    ok = Join(1) && SendGameOvers(std::clamp(std::atoi(argv[2]), 1, 255),
                                  argc == 4 ? std::max(0, std::atoi(argv[3])) : 0) == 0;
  }
  medivox::CloseSocket();
  medivox::FlushQueuedErrorBoxes();
  std::fflush(stdout);
  return ok ? 0 : 1;
}
