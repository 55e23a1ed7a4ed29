#pragma once

// The computer player's hands: it reads the board as a player sees it and presses the
// game's own keys through the keyboard seam, one press a frame at most, so the latches and
// timers bind it as they bind a person.

#include <cstdint>
#include <random>

#include "app/bot_planner.h"
#include "game/cell.h"
#include "platform/keyboard.h"

namespace medivox {

// What tells the levels apart, as a player would notice it.
struct BotLevel {
  int level = 3;
  std::uint32_t thinkingMilliseconds = 0;  // before the first key for a new capsule
  int framesPerPress = 2;                  // a press, then released for the rest
  double misjudgeChance = 0.0;             // takes a random place instead of the best
  bool lookAhead = false;                  // plans with the previewed capsule too
  bool softDrop = true;                    // holds Down once the capsule is in place
};
BotLevel LevelSettings(int level);  // 1 (easy) to 5 (hard); clamped

class BotDriver {
 public:
  explicit BotDriver(int level, std::uint32_t seed = 1);
  // Decides this frame's keys from the board; call once a frame before the game's step.
  void Step();
  // The keys as the keyboard seam reads them.
  bool ReadKeys(std::uint8_t (&keys)[KeyCount]) const;
  // Makes this driver the keyboard the game reads.
  void TakeKeyboard();

  // Capsules it has had to place (the one in play included).
  int capsulesPlaced() const { return capsulesPlaced_; }

 private:
  int NextKey();

  BotLevel level_;
  std::mt19937 random_;
  std::uint8_t keys_[KeyCount] = {};
  bool planned_ = false;
  int lastRow_ = BoardRows;
  Placement target_;
  std::uint32_t plannedAt_ = 0;
  int frame_ = 0;
  int framesOnCapsule_ = 0;
  int capsulesPlaced_ = 0;
};

}  // namespace medivox
