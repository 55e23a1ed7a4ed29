// Settling: loose halves fall a row a tick; a still board is matched again.

#include "game/playfield.h"
#include "game/rule_state.h"
#include "game/rules.h"

namespace medivox {

namespace {

constexpr std::uint32_t SettlePeriod = 300;

// Bottom-up, so a stack falls as a block and nothing moves twice in one tick.
bool FallOneRow(Playfield& p) {
  bool moved = false;
  for (int r = BoardRows - 2; r >= 0; --r) {
    for (int c = 0; c < BoardColumns; ++c) {
      const Cell cell = p.At(c, r);
      if (!IsCapsuleHalf(cell)) continue;
      const Cell links = cell & LinkBits;
      if (links == 0 && p.At(c, r + 1) == 0) {
        p.At(c, r + 1) = cell;
        p.At(c, r) = 0;
        moved = true;
      } else if ((links & LinkRight) != 0 && c + 1 < BoardColumns && p.At(c, r + 1) == 0 &&
                 p.At(c + 1, r + 1) == 0) {
        // A right half only ever falls here, with its left half.
        p.At(c, r + 1) = cell;
        p.At(c + 1, r + 1) = p.At(c + 1, r);
        p.At(c + 1, r) = 0;
        p.At(c, r) = 0;
        moved = true;
      }
    }
  }
  return moved;
}

}  // namespace

void SettleTick() {
  RuleState& s = ruleState;
  s.settleTimer.StartOnce();
  if (!s.settleTimer.AtLeast(SettlePeriod)) return;
  s.settleTimer.Restamp();

  Playfield& p = playfield;
  p.settling = 0;
  if (FallOneRow(p)) {
    p.settling = 1;
    return;
  }
  ResolveMatches();
}

}  // namespace medivox
