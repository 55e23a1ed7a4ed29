/*
 * Implements the RulesTest fixture. SetUp resets the program state and freezes the clock. It
 * routes the keyboard device to a key table the test controls, points the sound bank at a
 * recording backend, and wires the network session to a pair of loopback sockets. TearDown undoes
 * each of these steps. TakeSounds and TakeSent turn what was played and sent into short strings
 * and clear what they read. SendFromPeer puts in a datagram that the game reads on its next
 * receive.
 */
#include "tests/game/rules_support.h"

#include <cstring>
#include <stdexcept>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/rule_state.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "tests/loopback_socket.h"
#include "tests/support/program_state.h"

namespace medivox {

namespace {

// Shared by all fixtures; 0x80 marks a held key and 0 a released one.
std::uint8_t heldKeys[KeyCount];

// Gives the keyboard device a copy of the table and always reports success.
bool ReadHeldKeys(std::uint8_t (&keys)[KeyCount]) {
  std::memcpy(keys, heldKeys, sizeof keys);
  return true;
}

SocketHandle LoopbackSocket() {
  const SocketHandle socket = test::LoopbackSocket();
  // Throwing makes SetUp fail at once instead of running the test without a socket.
  if (socket == NoSocket) throw std::runtime_error("no loopback socket");
  return socket;
}

using test::AddressOf;

// Takes a sample's offset in SetUp's load order and names it; any other offset shows as "?".
const char* SoundName(int id) {
  switch (id) {
    case SoundLose:
      return "lose";
    case SoundWin:
      return "win";
    case SoundAttackStrong:
      return "attack strong";
    case SoundAttack:
      return "attack";
    case SoundClear:
      return "clear";
    default:
      return "?";
  }
}

}  // namespace

std::string Describe(const MatchMessage& message) {
  const std::string value = std::to_string(message.value);
  if (message.kind == KindAttack) return "attack " + value;
  if (message.kind == KindGameOver) return "game over " + value;
  return "kind " + std::to_string(message.kind) + " value " + value;
}

void RulesTest::SetUp() {
  test::ResetProgramState();
  GameScreen = Playing;
  SetTestClock(StartTime);

  ReleaseAllKeys();
  keyboardDevice.Init(ReadHeldKeys);

  // LoadSample increments loaded before returning it, so the first sample loaded below gets loaded
  // + 1, which is 1 for a new fixture.
  firstSample_ = audio_.loaded + 1;
  soundBank.backend = &audio_;
  soundBank.samples.clear();
  // One sample per sound id, loaded in id order, so sample - firstSample_ is the offset that
  // TakeSounds names.
  for (int id = SoundLose; id <= SoundClear; ++id) {
    soundBank.samples.push_back(audio_.LoadSample("sound"));
  }
  RecordReportsForTest(true);

  gameSocket_ = LoopbackSocket();
  peerSocket_ = LoopbackSocket();
  netSession.inboundQueue.clear();
  netSession.udpSocket = gameSocket_;
  // The game sends to the peer socket, where TakeSent reads, and SendFromPeer sends to the game
  // socket.
  netSession.peerAddress = AddressOf(peerSocket_);
}

void RulesTest::TearDown() {
  // Any error box shown during the test and not taken by it fails the test here.
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{}) << "error boxes nobody expected";
  RecordReportsForTest(false);
  netSession.udpSocket = NoSocket;
  netSession.peerAddress = {};
  netSession.inboundQueue.clear();
  test::CloseLoopbackSocket(gameSocket_);
  test::CloseLoopbackSocket(peerSocket_);
  soundBank.backend = nullptr;
  soundBank.samples.clear();
  keyboardDevice.Release();
  UseRealClock();
}

void RulesTest::Hold(int key) {
  heldKeys[key] = 0x80;
}
void RulesTest::Release(int key) {
  heldKeys[key] = 0;
}
void RulesTest::ReleaseAllKeys() {
  std::memset(heldKeys, 0, sizeof heldKeys);
}

std::vector<std::string> RulesTest::TakeSounds() {
  std::vector<std::string> names;
  for (std::uint32_t sample : audio_.played) {
    names.push_back(SoundName(static_cast<int>(sample - firstSample_)));
  }
  audio_.played.clear();
  return names;
}

std::vector<std::string> RulesTest::TakeSent() {
  std::vector<std::string> sent;
  for (;;) {
    MatchMessageBytes bytes{};
    sockaddr_in from{};
    // Reads until nothing is waiting. A datagram of the wrong size is reported as text, so the
    // test fails on a readable difference.
    const long length = ReceiveDatagram(peerSocket_, bytes.data(), bytes.size(), from);
    if (length == NothingWaiting) return sent;
    if (static_cast<std::size_t>(length) != MatchMessageSize) {
      sent.push_back("datagram of " + std::to_string(length) + " bytes");
    } else {
      sent.push_back(Describe(DecodeMatchMessage(bytes)));
    }
  }
}

void RulesTest::SendFromPeer(const MatchMessage& message) {
  // The result of the send is discarded.
  const MatchMessageBytes bytes = EncodeMatchMessage(message);
  (void)SendDatagram(peerSocket_, bytes.data(), bytes.size(), AddressOf(gameSocket_));
}

}  // namespace medivox
