// One side of a LAN game, without screens: hosts, or joins by the real broadcast (or at a typed
// host), then sends one match message and waits for one. Prints what it saw, and how long the
// join took, for the namespace tests to compare.
//   netprobe host | netprobe join [--once] [HOST]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "net/host_name.h"
#include "net/net_session.h"
#include "platform/report.h"

namespace {

using namespace std::chrono_literals;
using medivox::netSession;

constexpr auto Patience = 10s;

bool WaitUntil(bool (*done)()) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    medivox::FlushQueuedErrorBoxes();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool MessageArrived() {
  medivox::ReceiveMatchMessages();
  return !netSession.inboundQueue.empty();
}

void PrintSeed() {
  std::printf("seed %d\n", static_cast<std::int32_t>(netSession.seed));
  std::fflush(stdout);
}

bool PrintReceived() {
  if (!WaitUntil(MessageArrived)) {
    std::printf("no message\n");
    return false;
  }
  const medivox::MatchMessage message = netSession.inboundQueue.front();
  std::printf("received %d %d\n", message.kind, message.value);
  return true;
}

int Host() {
  medivox::HostGame();
  std::printf("hosting\n");
  std::fflush(stdout);
  const bool joined =
      WaitUntil([] { return netSession.opponentJoined.load(std::memory_order_acquire) != 0; });
  if (!joined) {
    std::printf("nobody joined\n");
    return 1;
  }
  PrintSeed();
  if (!PrintReceived()) return 1;
  medivox::SendMatchMessage({medivox::KindGameOver, 1});
  return 0;
}

int Join(int attempts) {
  bool joined = false;
  for (int attempt = 0; attempt < attempts && !joined; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    joined = medivox::JoinGame();
    if (joined) {
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      std::printf("joined in %.2f ms\n", took.count());
    }
  }
  if (!joined) {
    std::printf("no games found\n");
    return 1;
  }
  PrintSeed();
  medivox::SendMatchMessage({medivox::KindAttack, 2});
  return PrintReceived() ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr, "usage: netprobe host | netprobe join [--once] [HOST]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string role = argc >= 2 ? argv[1] : "";
  // The host may not be listening yet: a few tries, unless the test wants the one answer.
  int attempts = 5;
  std::optional<std::string> typedHost;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) {
      attempts = 1;
    } else if (!typedHost) {
      typedHost = argv[i];
    } else {
      return Usage();
    }
  }
  if (role != "join" && (role != "host" || argc != 2)) return Usage();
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
  const int result = role == "host" ? Host() : Join(attempts);
  medivox::CloseSocket();
  medivox::FlushQueuedErrorBoxes();
  std::fflush(stdout);
  return result;
}
