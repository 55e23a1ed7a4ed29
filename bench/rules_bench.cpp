// The rules alone: a match pass and a settling tick on full boards, and one play step
// with a capsule in flight. Sounds go nowhere; the clock stands still unless moved.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/test_hooks.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

using Board = std::array<Cell, BoardCells>;

bool NoKeysHeld(std::uint8_t (&keys)[KeyCount]) {
  for (std::uint8_t& key : keys) key = 0;
  return true;
}

void StartRules() {
  test::ResetProgramState();
  GameScreen = Playing;
  SetTestClock(1'000'000);
  keyboardDevice.Init(NoKeysHeld);
}

// Blocks of one colour, four columns by five rows: every row and every column is
// made of runs, and every cell is marked at least twice.
Board BoardOfRuns() {
  Board board{};
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = 0; r < BoardRows; ++r) {
      const int colour = (c / 4 + r / 5) % 3;
      board[static_cast<std::size_t>(c * BoardRows + r)] =
          static_cast<Cell>((r % 2 ? RedVirus : RedHalf) + colour);
    }
  }
  return board;
}

// Every cell above an empty bottom row holds a half, in pairs on alternate rows,
// so the whole board falls one row in the tick.
Board FallingBoard() {
  Board board{};
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = 0; r < BoardRows - 1; ++r) {
      Cell cell = static_cast<Cell>(RedHalf + (c + r) % 3);
      if (r % 2 == 0) cell |= c % 2 == 0 ? LinkRight : LinkLeft;
      board[static_cast<std::size_t>(c * BoardRows + r)] = cell;
    }
  }
  return board;
}

void MatchPassOnABoardOfRuns(benchmark::State& state) {
  StartRules();
  const Board board = BoardOfRuns();
  for (auto _ : state) {
    playfield.cells = board;
    playfield.chainTotal = 0;
    ResolveMatches();
    benchmark::DoNotOptimize(playfield.cells);
  }
  state.counters["chainTotal"] = static_cast<double>(playfield.chainTotal);
}
BENCHMARK(MatchPassOnABoardOfRuns);

void SettleTickOnAFullBoard(benchmark::State& state) {
  StartRules();
  const Board board = FallingBoard();
  SettleTick();  // the first call only starts the tick clock
  for (auto _ : state) {
    playfield.cells = board;
    AdvanceTestClock(300);
    SettleTick();
    benchmark::DoNotOptimize(playfield.cells);
  }
}
BENCHMARK(SettleTickOnAFullBoard);

// The common frame: a capsule in flight between drop ticks, nothing to receive.
// Argument 1: the receive reads an empty socket on 127.0.0.1, as in a match;
// argument 0: no socket, as in single-player play before any socket opens.
void PlayStepWithACapsuleInFlight(benchmark::State& state) {
  StartRules();
  SetupGame();
  int socket = NoSocket;
  if (state.range(0) == 1) {
    socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::fcntl(socket, F_SETFL, O_NONBLOCK);
  }
  netSession.udpSocket = socket;
  PlayStep();
  for (auto _ : state) {
    PlayStep();
    benchmark::DoNotOptimize(playfield.cells);
  }
  netSession.udpSocket = NoSocket;
  if (socket != NoSocket) ::close(socket);
}
BENCHMARK(PlayStepWithACapsuleInFlight)->Arg(0)->Arg(1);

}  // namespace
}  // namespace medivox
