// One frame of play: attack keys, win and loss, the opponent's messages, the board.

#include <string>

#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/sound_bank.h"

namespace medivox {

namespace {

constexpr std::uint32_t AttackKeyPeriod = 100;
constexpr std::uint32_t PlayAnimationPeriod = 150;

void AttackKey(int key, std::uint8_t halves) {
  RuleState& s = ruleState;
  if (keyboardDevice.IsKeyDown(key) == 0 || !s.attackKeyTimer.MoreThan(AttackKeyPeriod)) return;
  SendMatchMessage(MatchMessage{KindAttack, halves});
  s.attackKeyTimer.Restamp();
}

// The playing screen's own clock for the virus animation, beside the screen flow's.
void AdvancePlayAnimation() {
  RuleState& s = ruleState;
  if (!s.playAnimationTimer.MoreThan(PlayAnimationPeriod)) return;
  AnimFrame = (AnimFrame + 1) % 3;
  s.playAnimationTimer.Restamp();
}

void TestGameOver() {
  const Playfield& p = playfield;
  if (p.virusesLeft == 0) {
    SendMatchMessage(MatchMessage{KindGameOver, 1});
    GameScreen = Won;
    soundBank.Play(SoundWin);
  }
  if (p.lost != 0) {
    SendMatchMessage(MatchMessage{KindGameOver, 0});
    GameScreen = Lost;
    soundBank.Play(SoundLose);
  }
}

void DrainMatchMessages() {
  auto& queue = netSession.inboundQueue;
  std::size_t dropped = 0;
  while (!queue.empty()) {
    const MatchMessage message = queue.front();
    queue.pop_front();
    if (message.kind == KindAttack) {
      if (playfield.attackQueue.size() < MaxPendingAttacks) {
        playfield.attackQueue.push_back(static_cast<std::int8_t>(message.value));
      } else {
        ++dropped;
      }
    } else if (message.kind == KindGameOver && message.value != 0) {
      DebugOutput("you lost\n");
      soundBank.Play(SoundLose);
      GameScreen = Lost;
    } else if (message.kind == KindGameOver) {
      DebugOutput("you win\n");
      GameScreen = Won;
    }
  }
  if (dropped != 0) {
    DebugOutput("attacks dropped: " + std::to_string(dropped) + ", " +
                std::to_string(MaxPendingAttacks) + " waiting\n");
  }
}

// A peer sending nonsense must not stop the game with a box for every attack: one box a
// match, the rest to debug output.
void ReportBadAttack(std::int8_t entry) {
  RuleState& s = ruleState;
  if (s.badAttackShown) {
    DebugOutput("Bad Attack (" + std::to_string(entry) + ")\n");
    return;
  }
  s.badAttackShown = true;
  ShowErrorBox("Bad Attack");
}

// Colours come from the clock, read afresh per half, so garbage never draws
// from the generator both players share.
Cell GarbageHalf() {
  return static_cast<Cell>(RedHalf + timeGetTime() % 3);
}

// Row 0 only; whatever was there is replaced.
void DropGarbage(Playfield& p) {
  switch (p.attackQueue.front()) {
    case 2:
      p.At(2, 0) = GarbageHalf();
      p.At(5, 0) = GarbageHalf();
      break;
    case 3:
      p.At(2, 0) = GarbageHalf();
      p.At(4, 0) = GarbageHalf();
      p.At(6, 0) = GarbageHalf();
      break;
    default:
      ReportBadAttack(p.attackQueue.front());
      break;
  }
  p.attackQueue.pop_front();
  p.settling = 1;
}

void SteerAndDrop() {
  SteerCapsule();
  DropCapsule();
}

void StepBoard() {
  Playfield& p = playfield;
  if (p.settling == 0 && (p.attackQueue.empty() || p.pieceColumn != NoCapsule)) {
    SteerAndDrop();
    return;
  }
  if (p.settling == 0) DropGarbage(p);
  SettleTick();
  // A capsule spawned by this tick's match pass is under control at once.
  if (p.settling == 0) SteerAndDrop();
}

}  // namespace

void PlayStep() {
  RuleState& s = ruleState;
  s.attackKeyTimer.StartOnce();
  s.playAnimationTimer.StartOnce();
  // P is tested first and the stamp is shared: both keys held send only 2s.
  AttackKey(KeyP, 2);
  AttackKey(KeyO, 3);
  AdvancePlayAnimation();
  TestGameOver();
  ReceiveMatchMessages();
  // After the tests, so a message drained now has the last word on the screen.
  DrainMatchMessages();
  StepBoard();
}

}  // namespace medivox
