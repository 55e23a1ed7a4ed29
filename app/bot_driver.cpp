// The computer player's hands: the game's keys pressed toward the chosen place.

#include "app/bot_driver.h"

#include <algorithm>
#include <iterator>

#include "game/playfield.h"
#include "platform/clock.h"

namespace medivox {

namespace {

// A capsule that has not reached its place by then is dropped where it is.
constexpr int PatienceFrames = 240;
constexpr std::size_t MisjudgedChoices = 4;

const BotDriver* keyboardOwner = nullptr;

bool ReadOwnerKeys(std::uint8_t (&keys)[KeyCount]) {
  return keyboardOwner != nullptr && keyboardOwner->ReadKeys(keys);
}

// The capsule in play as a placement: its lower-left cell, orientation and colours.
Placement Current(const Playfield& p) {
  Placement now;
  now.column = p.pieceColumn;
  now.orientation = p.pieceOrientation;
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  if (p.pieceOrientation == Vertical) {
    now.first = static_cast<std::int8_t>(ColourOf(p.At(x, y - 1)));
    now.second = static_cast<std::int8_t>(ColourOf(p.At(x, y)));
  } else {
    now.first = static_cast<std::int8_t>(ColourOf(p.At(x, y)));
    now.second = static_cast<std::int8_t>(ColourOf(p.At(x + 1, y)));
  }
  return now;
}

}  // namespace

BotLevel LevelSettings(int level) {
  level = std::clamp(level, 1, 5);
  static constexpr BotLevel Levels[] = {
      {1, 700, 6, 0.45, false, false}, {2, 450, 4, 0.30, false, false},
      {3, 250, 3, 0.20, true, true},   {4, 120, 2, 0.08, true, true},
      {5, 0, 2, 0.0, true, true},
  };
  return Levels[level - 1];
}

BotDriver::BotDriver(int level, std::uint32_t seed) : level_(LevelSettings(level)), random_(seed) {}

bool BotDriver::ReadKeys(std::uint8_t (&keys)[KeyCount]) const {
  std::copy(std::begin(keys_), std::end(keys_), std::begin(keys));
  return true;
}

void BotDriver::TakeKeyboard() {
  keyboardOwner = this;
  keyboardDevice.Init(ReadOwnerKeys);
}

void BotDriver::Step() {
  std::fill(std::begin(keys_), std::end(keys_), std::uint8_t{0});
  ++frame_;
  const Playfield& p = playfield;
  // A capsule never rises: one higher than the last is a new one, often spawned in the
  // same step that resolved the last.
  const bool fresh = p.pieceColumn != NoCapsule && (!planned_ || p.pieceRow < lastRow_);
  lastRow_ = p.pieceColumn == NoCapsule ? BoardRows : p.pieceRow;
  if (p.pieceColumn == NoCapsule) return;
  if (fresh) {
    ++capsulesPlaced_;
    planned_ = true;
    plannedAt_ = timeGetTime();
    framesOnCapsule_ = 0;
    const std::vector<Placement> ranked = RankPlacements(p, PlanOptions{level_.lookAhead});
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // A misjudgement is a person's: one of the next few places, not a wild one.
    std::size_t pick = 0;
    if (ranked.size() > 1 && chance(random_) < level_.misjudgeChance) {
      const std::size_t worst = std::min(MisjudgedChoices, ranked.size() - 1);
      pick = std::uniform_int_distribution<std::size_t>(1, worst)(random_);
    }
    target_ = ranked.empty() ? Current(p) : ranked[pick];
  }
  ++framesOnCapsule_;
  if (timeGetTime() - plannedAt_ < level_.thinkingMilliseconds) return;
  const int key = framesOnCapsule_ > PatienceFrames ? KeyDown : NextKey();
  if (key == KeyDown) {
    if (level_.softDrop || framesOnCapsule_ > PatienceFrames) keys_[KeyDown] = 0x80;
    return;
  }
  // Turns and shifts act once per press: press on one frame, let go for the next ones.
  if (frame_ % level_.framesPerPress == 0) keys_[key] = 0x80;
}

// The one key that brings the capsule closer to the target, or Down when it is there.
int BotDriver::NextKey() {
  const Placement now = Current(playfield);
  const bool sameColours = target_.first == target_.second;
  const bool turned = now.orientation == target_.orientation &&
                      (sameColours || (now.first == target_.first && now.second == target_.second));
  if (!turned) {
    // F makes a vertical capsule's top the left half, and a horizontal one's right half
    // the top; G the other way round.
    if (now.orientation == Vertical) {
      return target_.orientation == Horizontal && target_.first == now.first ? KeyF : KeyG;
    }
    return target_.orientation == Vertical && target_.first == now.second ? KeyF : KeyG;
  }
  if (now.column > target_.column) return KeyLeft;
  if (now.column < target_.column) return KeyRight;
  return KeyDown;
}

}  // namespace medivox
