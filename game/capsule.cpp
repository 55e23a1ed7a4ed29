// The falling capsule: the turn and shift keys, the timed drop, the landing.

#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"
#include "platform/keyboard.h"
#include "platform/report.h"

namespace medivox {

namespace {

constexpr std::uint32_t DropPeriod = 750;
constexpr std::uint32_t SoftDropStep = 100;
constexpr int BottomRow = BoardRows - 1;
constexpr int LastColumn = BoardColumns - 1;
constexpr Cell KindBits = 0x00FF;

// Off the board counts as taken, so no move can leave it.
bool IsFree(const Playfield& p, int column, int row) {
  return column >= 0 && column < BoardColumns && row >= 0 && row < BoardRows &&
         p.At(column, row) == 0;
}

// Both halves of the capsule lie on the board (a vertical one needs a row above).
bool CapsuleOnBoard(const Playfield& p) {
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  if (x < 0 || x > LastColumn || y < 0 || y > BottomRow) return false;
  if (p.pieceOrientation == Horizontal) return x < LastColumn;
  if (p.pieceOrientation == Vertical) return y > 0;
  return true;
}

// Keeps the lower left cell taken. Only a vertical capsule in the last column
// kicks off the wall, into the column to its left.
bool TurnToHorizontal(Playfield& p, bool topGoesLeft) {
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  const int left = x == LastColumn ? LastColumn - 1 : x;
  const int newlyTaken = left == x ? x + 1 : left;
  if (!IsFree(p, newlyTaken, y)) return false;
  const Cell top = p.At(x, y - 1);
  const Cell bottom = p.At(x, y);
  p.At(left, y) = topGoesLeft ? top : bottom;
  p.At(left + 1, y) = topGoesLeft ? bottom : top;
  p.At(x, y - 1) = 0;
  p.pieceColumn = left;
  p.pieceOrientation = Horizontal;
  return true;
}

bool TurnToVertical(Playfield& p, bool leftGoesUp) {
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  if (!IsFree(p, x, y - 1)) return false;
  const Cell left = p.At(x, y);
  const Cell right = p.At(x + 1, y);
  p.At(x, y - 1) = leftGoesUp ? left : right;
  p.At(x, y) = leftGoesUp ? right : left;
  p.At(x + 1, y) = 0;
  p.pieceOrientation = Vertical;
  return true;
}

// F: a quarter turn counterclockwise as drawn.
bool TurnCounterclockwise(Playfield& p) {
  if (p.pieceOrientation == Horizontal) return TurnToVertical(p, false);
  if (p.pieceOrientation == Vertical) return TurnToHorizontal(p, true);
  return false;
}

// G: a quarter turn clockwise as drawn.
bool TurnClockwise(Playfield& p) {
  if (p.pieceOrientation == Horizontal) return TurnToVertical(p, true);
  if (p.pieceOrientation == Vertical) return TurnToHorizontal(p, false);
  return false;
}

// step is -1 (left) or +1 (right).
bool Shift(Playfield& p, int step) {
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  const int to = x + step;
  switch (p.pieceOrientation) {
    case Horizontal: {
      // The one cell the capsule moves into, and the one it leaves.
      const int entered = step < 0 ? to : x + 2;
      const int vacated = step < 0 ? x + 1 : x;
      if (to < 0 || to > LastColumn - 1 || !IsFree(p, entered, y)) return false;
      const Cell l = p.At(x, y);
      const Cell r = p.At(x + 1, y);
      p.At(vacated, y) = 0;
      p.At(to, y) = l;
      p.At(to + 1, y) = r;
      break;
    }
    case Vertical: {
      if (to < 0 || to > LastColumn || !IsFree(p, to, y) || !IsFree(p, to, y - 1)) return false;
      p.At(to, y - 1) = p.At(x, y - 1);
      p.At(to, y) = p.At(x, y);
      p.At(x, y - 1) = 0;
      p.At(x, y) = 0;
      break;
    }
    default:
      ShowErrorBox("bad case statement");
      return false;
  }
  p.pieceColumn = to;
  return true;
}

bool ShiftLeft(Playfield& p) {
  return Shift(p, -1);
}
bool ShiftRight(Playfield& p) {
  return Shift(p, +1);
}

struct SteerAction {
  int key;
  bool (*act)(Playfield&);
};
constexpr SteerAction SteerActions[SteerKeyCount] = {{KeyF, TurnCounterclockwise},
                                                     {KeyG, TurnClockwise},
                                                     {KeyLeft, ShiftLeft},
                                                     {KeyRight, ShiftRight}};

void Land(Playfield& p) {
  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  if (p.pieceOrientation == Horizontal) {
    p.At(x, y) |= LinkRight;
    p.At(x + 1, y) |= LinkLeft;
  } else {
    // The halves of a vertical capsule fall on their own from here.
    p.At(x, y - 1) &= KindBits;
    p.At(x, y) &= KindBits;
  }
  ResolveMatches();
}

}  // namespace

void SteerCapsule() {
  Playfield& p = playfield;
  if (p.pieceColumn == NoCapsule || !CapsuleOnBoard(p)) return;
  RuleState& s = ruleState;
  bool fresh[SteerKeyCount];
  for (int i = 0; i < SteerKeyCount; ++i) {
    fresh[i] = s.keyLatches[i] == 0;
    s.keyLatches[i] = 0;
  }
  // A held key acts once; a refused one stays fresh and is tried again next step.
  for (int i = 0; i < SteerKeyCount; ++i) {
    if (keyboardDevice.IsKeyDown(SteerActions[i].key) == 0) continue;
    if (!fresh[i] || SteerActions[i].act(p)) s.keyLatches[i] = 1;
  }
}

void DropCapsule() {
  Playfield& p = playfield;
  if (p.pieceColumn == NoCapsule || !CapsuleOnBoard(p)) return;
  RuleState& s = ruleState;
  s.dropTimer.StartOnce();
  // Per call, not per millisecond: the soft drop is as fast as the passes (60 a second).
  if (keyboardDevice.IsKeyDown(KeyDown) != 0) s.dropTimer.stamp -= SoftDropStep;
  if (!s.dropTimer.AtLeast(DropPeriod)) return;
  s.dropTimer.Restamp();

  const int x = p.pieceColumn;
  const int y = p.pieceRow;
  switch (p.pieceOrientation) {
    case Horizontal:
      if (y >= BottomRow || p.At(x, y + 1) != 0 || p.At(x + 1, y + 1) != 0) {
        Land(p);
        return;
      }
      p.At(x, y + 1) = p.At(x, y);
      p.At(x + 1, y + 1) = p.At(x + 1, y);
      p.At(x, y) = 0;
      p.At(x + 1, y) = 0;
      break;
    case Vertical:
      if (y >= BottomRow || p.At(x, y + 1) != 0) {
        Land(p);
        return;
      }
      p.At(x, y + 1) = p.At(x, y);
      p.At(x, y) = p.At(x, y - 1);
      p.At(x, y - 1) = 0;
      break;
    default:
      ShowErrorBox("bad case statement");
      return;
  }
  ++p.pieceRow;
}

}  // namespace medivox
