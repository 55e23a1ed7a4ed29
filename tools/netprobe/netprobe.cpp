// One side of a LAN game, without screens: hosts or joins by the real broadcast, then sends one
// match message and waits for one. Prints what it saw for the namespace test to compare.
//   netprobe host | netprobe join
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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

int Join() {
  bool joined = false;
  for (int attempt = 0; attempt < 5 && !joined; ++attempt) joined = medivox::JoinGame();
  if (!joined) {
    std::printf("no games found\n");
    return 1;
  }
  PrintSeed();
  medivox::SendMatchMessage({medivox::KindAttack, 2});
  return PrintReceived() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string role = argc == 2 ? argv[1] : "";
  if (role != "host" && role != "join") {
    std::fprintf(stderr, "usage: netprobe host|join\n");
    return 2;
  }
  medivox::SetMainThreadHere();
  medivox::OpenSocket();
  const int result = role == "host" ? Host() : Join();
  medivox::CloseSocket();
  medivox::FlushQueuedErrorBoxes();
  std::fflush(stdout);
  return result;
}
