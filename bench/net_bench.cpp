#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "net/net_internal.h"
#include "platform/report.h"
#include "platform/test_hooks.h"

namespace medivox {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
  return Ipv4Address(INADDR_LOOPBACK, port);
}

sockaddr_in OpenOnLoopback(NetSession& session) {
  OpenSocket(session);
  const sockaddr_in any = Loopback(0);
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::bind(session.udpSocket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
      ::getsockname(session.udpSocket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    return {};
  }
  return bound;
}

// One match message from the sender's call to the receiver's queue, over loopback.
void BM_MatchMessageSendToQueued(benchmark::State& state) {
  NetSession sender;
  NetSession receiver;
  sender.peerAddress = OpenOnLoopback(receiver);
  receiver.peerAddress = OpenOnLoopback(sender);
  for (auto _ : state) {
    SendMatchMessage(sender, {KindAttack, 2});
    for (int spins = 0; receiver.inboundQueue.empty() && spins < 100000; ++spins) {
      ReceiveMatchMessages(receiver);
    }
    if (receiver.inboundQueue.empty()) {
      state.SkipWithError("message lost");
      break;
    }
    receiver.inboundQueue.clear();
  }
}
BENCHMARK(BM_MatchMessageSendToQueued);

// A join against a host on this machine that answers: request, the listener's poll, the answer.
void BM_JoinAgainstAnsweringHost(benchmark::State& state) {
  RecordReportsForTest(true);
  for (auto _ : state) {
    state.PauseTiming();
    NetSession host;
    NetSession joiner;
    OpenSocket(host);
    HostGame(host);
    OpenSocket(joiner);
    // A host that has been waiting a while: the request lands anywhere in its poll interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state.ResumeTiming();
    const bool joined = JoinGameAt(joiner, Loopback(DiscoveryPort));
    state.PauseTiming();
    CloseSocket(joiner);
    CloseSocket(host);
    if (!joined || !TakeShownErrors().empty()) {
      state.SkipWithError("join failed (is UDP port 4000 in use?)");
      break;
    }
    (void)TakeDebugOutput();
    state.ResumeTiming();
  }
  RecordReportsForTest(false);
}
BENCHMARK(BM_JoinAgainstAnsweringHost)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace medivox
