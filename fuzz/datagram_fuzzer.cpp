// Arbitrary datagrams, from the peer and from a stranger, reach a game in play on
// 127.0.0.1; the play step reads, drains and drops them as garbage.
//
// Input: a clock byte, a seed byte, then records. A record's tag byte says who sends
// (bit 7: the stranger), whether a play step runs first (bit 6: then one control byte,
// low nibble the clock advance in 50 ms, high nibble the held keys) and the length
// (bits 0-5, 0 to 63 bytes, cut short at the end of the input).

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/attack_queue.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/sound_bank.h"
#include "platform/test_hooks.h"
#include "tests/loopback_socket.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

constexpr int MaxDatagrams = 128;
constexpr int MaxSteps = 64;
constexpr int FinalSteps = 4;
// A settling tick is due after 300 ms.
constexpr std::uint32_t FinalAdvance = 310;
// Bounds the drains of the test's own sockets.
constexpr int MaxDrain = 100000;

std::uint8_t heldKeys[KeyCount];
// stderr as it was at start-up: the fuzzer may close fd 2 to silence the game's debug lines.
int reportFd = 2;

bool ReadHeldKeys(std::uint8_t (&keys)[KeyCount]) {
  std::memcpy(keys, heldKeys, sizeof keys);
  return true;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  dprintf(reportFd, "invariant broken: %s\n", what);
  std::abort();
}

int LoopbackSocket() {
  const SocketHandle socket = test::LoopbackSocket();
  Check(socket != NoSocket, "loopback socket");
  return static_cast<int>(socket);
}

using test::AddressOf;

void Drain(int fd) {
  char byte;
  for (int i = 0; i < MaxDrain && ::recv(fd, &byte, 1, MSG_DONTWAIT) >= 0; ++i) {
  }
}

struct Sockets {
  int game = LoopbackSocket();
  int peer = LoopbackSocket();
  int stranger = LoopbackSocket();
  sockaddr_in gameAddress = AddressOf(game);
};

Sockets& sockets() {
  // Opened once for the whole run: the fuzzer never returns to close them.
  static Sockets s;
  return s;
}

struct Tally {
  std::size_t peerAttacks = 0;
  std::size_t peerGameOvers = 0;
  std::size_t gameOversTaken = 0;
  std::size_t boxes = 0;
  int steps = 0;
};

void CheckAfterStep(Tally& tally) {
  Check(netSession.inboundQueue.empty(), "inbound queue drained");
  Check(playfield.attackQueue.size() <= tally.peerAttacks, "attacks only from the peer");
  Check(playfield.attackQueue.size() <= MaxPendingAttacks, "attack queue within its bound");
  Check(GameScreen == Playing || GameScreen == Won || GameScreen == Lost, "a playing screen");
  for (Cell cell : playfield.cells) {
    Check(KindOf(cell) <= YellowHalf && (cell & ~(0xFF | LinkBits | ClearMark)) == 0, "cell");
  }
  for (const std::string& error : TakeShownErrors()) {
    Check(error == "Bad Attack", "error text");
    ++tally.boxes;
  }
  Check(tally.boxes <= 1, "one Bad Attack box a match");
  for (const std::string& line : TakeDebugOutput()) {
    if (line == "you lost\n" || line == "you win\n") ++tally.gameOversTaken;
  }
  // A stranger's game-over message must not reach the game.
  Check(tally.gameOversTaken <= tally.peerGameOvers, "game over only from the peer");
}

void Step(Tally& tally, std::uint32_t advance, std::uint8_t keys) {
  std::memset(heldKeys, 0, sizeof heldKeys);
  const int keyOrder[] = {KeyDown, KeyLeft, KeyRight, KeyF};
  for (int bit = 0; bit < 4; ++bit) {
    if ((keys >> bit & 1) != 0) heldKeys[keyOrder[bit]] = 0x80;
  }
  AdvanceTestClock(advance);
  PlayStep();
  ++tally.steps;
  CheckAfterStep(tally);
}

void Send(Tally& tally, bool fromStranger, const std::uint8_t* bytes, std::size_t length) {
  const Sockets& s = sockets();
  const int from = fromStranger ? s.stranger : s.peer;
  if (::sendto(from, bytes, length, 0, reinterpret_cast<const sockaddr*>(&s.gameAddress),
               sizeof s.gameAddress) < 0 ||
      fromStranger || length != MatchMessageSize) {
    return;
  }
  if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0) ++tally.peerAttacks;
  if (bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0) ++tally.peerGameOvers;
}

void Reset(std::uint8_t clock, std::uint8_t seed) {
  const Sockets& s = sockets();
  Drain(s.game);
  Drain(s.peer);
  netSession.udpSocket = NoSocket;  // the fuzzer's own socket, kept across inputs
  test::ResetProgramState();
  keyboardDevice.Init(ReadHeldKeys);
  srand(seed);
  GameScreen = Playing;
  // 255 starts just short of the wrap.
  SetTestClock(clock * 0x01010101u);
  netSession.inboundQueue.clear();
  netSession.udpSocket = s.game;
  netSession.peerAddress = AddressOf(s.peer);
  (void)TakeShownErrors();
  (void)TakeDebugOutput();
  SetupGame();
}

}  // namespace
}  // namespace medivox

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace medivox;
  reportFd = ::dup(2);
  keyboardDevice.Init(ReadHeldKeys);
  soundBank.backend = nullptr;
  RecordReportsForTest(true);
  (void)sockets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace medivox;
  if (size < 2) return 0;
  Reset(data[0], data[1]);
  Tally tally;
  std::size_t at = 2;
  for (int sent = 0; at < size && sent < MaxDatagrams; ++sent) {
    const std::uint8_t tag = data[at++];
    if ((tag & 0x40) != 0 && at < size && tally.steps < MaxSteps) {
      const std::uint8_t control = data[at++];
      Step(tally, (control & 0x0F) * 50u, static_cast<std::uint8_t>(control >> 4));
    }
    const std::size_t length = std::min<std::size_t>(tag & 0x3F, size - at);
    Send(tally, (tag & 0x80) != 0, data + at, length);
    at += length;
  }
  for (int i = 0; i < FinalSteps; ++i) Step(tally, FinalAdvance, 0);
  return 0;
}
