// The computer player's levels side by side, headless and on a frozen clock moved 16 ms a
// frame: the capsules each level needs to clear single-player boards, and matches between
// levels played in this one process over two UDP sockets on 127.0.0.1 (each side's board,
// rules and generator swapped in for its frame). Prints Markdown for BENCHMARKS.md.
//   bot_levels [BOARDS] [MATCHES]     (default 10 boards, 20 matches a pairing)
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

#include "app/bot_driver.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/test_hooks.h"
#include "tests/loopback_socket.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

constexpr std::uint32_t FrameTime = 16;
constexpr int MaxFrames = 60 * 60 * 30;  // half an hour of play

struct BoardResult {
  bool cleared = false;
  int capsules = 0;
};

BoardResult PlayBoard(int level, std::uint32_t seed) {
  test::ResetProgramState();
  RecordReportsForTest(true);
  SetTestClock(1'000'000);
  srand(seed);
  SetupGame();
  BotDriver bot(level, seed * 7 + 1);
  bot.TakeKeyboard();
  GameScreen = Playing;
  for (int frame = 0; frame < MaxFrames && GameScreen == Playing; ++frame) {
    bot.Step();
    PlayStep();
    AdvanceTestClock(FrameTime);
  }
  return {GameScreen == Won, bot.capsulesPlaced()};
}

// One player of an in-process match: everything the rules keep, to swap in for its frame.
struct Side {
  Playfield field;
  RuleState rules;
  RandomGenerator generator;
  std::int32_t screen = Playing;
  std::int32_t frame = 0;
  std::deque<MatchMessage> inbound;
  int socket = -1;
  sockaddr_in peer{};
  BotDriver bot;

  Side(int level, std::uint32_t seed) : bot(level, seed) {}

  void Step() {
    playfield = field;
    ruleState = rules;
    randomGenerator = generator;
    GameScreen = screen;
    AnimFrame = frame;
    netSession.inboundQueue = std::move(inbound);
    netSession.udpSocket = socket;
    netSession.peerAddress = peer;
    bot.TakeKeyboard();
    bot.Step();
    PlayStep();
    field = playfield;
    rules = ruleState;
    generator = randomGenerator;
    screen = GameScreen;
    frame = AnimFrame;
    inbound = std::move(netSession.inboundQueue);
  }
};

// 1 when the first level wins, 0 when the second does, -1 when neither does in time.
int PlayMatch(int first, int second, std::uint32_t seed) {
  test::ResetProgramState();
  RecordReportsForTest(true);
  SetTestClock(1'000'000);
  SetupGame();  // both start from the board a fresh program has
  srand(seed);
  Side a(first, seed * 3 + 1);
  Side b(second, seed * 5 + 2);
  for (Side* side : {&a, &b}) {
    side->field = playfield;
    side->generator = randomGenerator;
    side->socket = test::LoopbackSocket();
  }
  a.peer = test::AddressOf(b.socket);
  b.peer = test::AddressOf(a.socket);
  for (int frame = 0; frame < MaxFrames && a.screen == Playing && b.screen == Playing; ++frame) {
    a.Step();
    b.Step();
    AdvanceTestClock(FrameTime);
  }
  // The other side reads the game-over message on its next frame.
  for (int frame = 0; frame < 4; ++frame) {
    if (a.screen == Playing) a.Step();
    if (b.screen == Playing) b.Step();
  }
  ::close(a.socket);
  ::close(b.socket);
  netSession.udpSocket = NoSocket;
  if (a.screen == Won && b.screen == Lost) return 1;
  if (b.screen == Won && a.screen == Lost) return 0;
  return -1;
}

}  // namespace
}  // namespace medivox

int main(int argc, char** argv) {
  using namespace medivox;
  const int boards = argc > 1 ? std::atoi(argv[1]) : 10;
  const int matches = argc > 2 ? std::atoi(argv[2]) : 20;

  std::printf("### Single-player boards\n\n");
  std::printf(
      "%d boards (the classic start board and seeded ones), each level on the same ones.\n\n",
      boards);
  std::printf("| level | boards cleared | capsules per cleared board |\n|---|---|---|\n");
  for (int level = 1; level <= 5; ++level) {
    int cleared = 0;
    int capsules = 0;
    for (int board = 0; board < boards; ++board) {
      const BoardResult result = PlayBoard(level, board == 0 ? 1u : 1000u + board);
      if (result.cleared) {
        ++cleared;
        capsules += result.capsules;
      }
    }
    std::printf("| %d | %d of %d | %.1f |\n", level, cleared, boards,
                cleared > 0 ? static_cast<double>(capsules) / cleared : 0.0);
    std::fflush(stdout);
  }

  std::printf("\n### Matches between levels\n\n");
  std::printf("%d matches a pairing over 127.0.0.1, each on its own seed.\n\n", matches);
  std::printf("| match | first wins | second wins | undecided | first's win rate |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const auto& [first, second] : {std::pair{5, 1}, std::pair{5, 3}, std::pair{3, 1}}) {
    int wins = 0;
    int losses = 0;
    int undecided = 0;
    for (int match = 0; match < matches; ++match) {
      const int result = PlayMatch(first, second, 500u + match);
      if (result == 1) ++wins;
      if (result == 0) ++losses;
      if (result < 0) ++undecided;
    }
    const int decided = wins + losses;
    std::printf("| level %d vs level %d | %d | %d | %d | %.0f%% |\n", first, second, wins, losses,
                undecided, decided > 0 ? 100.0 * wins / decided : 0.0);
    std::fflush(stdout);
  }
  return 0;
}
