#include "game/playfield.h"
#include "game/rules.h"
#include "net/net_session.h"
#include "platform/sound_bank.h"

namespace medivox {

namespace {

constexpr int RunLength = 4;
constexpr std::int32_t StrongAttackTotal = 12;
constexpr std::int32_t AttackTotal = 8;

// Every marking step counts, also on a cell already marked: a run walked from
// several start cells, or crossing a run the other way, counts more than once.
void MarkCell(Playfield& p, int column, int row, std::int32_t& marked) {
  Cell& cell = p.At(column, row);
  cell |= ClearMark;
  ++marked;
  // The partner survives as a loose half unless it is marked too.
  const Cell links = cell & LinkBits;
  if (links == LinkRight && column + 1 < BoardColumns) {
    p.At(column + 1, row) &= static_cast<Cell>(~LinkBits);
  } else if (links == LinkLeft && column > 0) {
    p.At(column - 1, row) &= static_cast<Cell>(~LinkBits);
  }
}

void ScanColumns(Playfield& p, std::int32_t& marked) {
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = BoardRows - 1; r >= RunLength - 1; --r) {
      const int colour = ColourOf(p.At(c, r));
      if (colour < 0) continue;
      if (ColourOf(p.At(c, r - 1)) != colour || ColourOf(p.At(c, r - 2)) != colour ||
          ColourOf(p.At(c, r - 3)) != colour) {
        continue;
      }
      for (int w = r; w >= 0 && ColourOf(p.At(c, w)) == colour; --w) MarkCell(p, c, w, marked);
    }
  }
}

void ScanRows(Playfield& p, std::int32_t& marked) {
  for (int c = 0; c <= BoardColumns - RunLength; ++c) {
    for (int r = 0; r < BoardRows; ++r) {
      const int colour = ColourOf(p.At(c, r));
      if (colour < 0) continue;
      if (ColourOf(p.At(c + 1, r)) != colour || ColourOf(p.At(c + 2, r)) != colour ||
          ColourOf(p.At(c + 3, r)) != colour) {
        continue;
      }
      for (int w = c; w < BoardColumns && ColourOf(p.At(w, r)) == colour; ++w) {
        MarkCell(p, w, r, marked);
      }
    }
  }
}

void RemoveMarked(Playfield& p) {
  for (Cell& cell : p.cells) {
    if ((cell & ClearMark) == 0) continue;
    if (IsVirus(cell)) --p.virusesLeft;
    cell = 0;
  }
}

void SendAttack(std::uint8_t halves) {
  SendMatchMessage(MatchMessage{KindAttack, halves});
}

}  // namespace

void ResolveMatches() {
  Playfield& p = playfield;
  p.pieceColumn = NoCapsule;
  std::int32_t marked = 0;
  ScanColumns(p, marked);
  ScanRows(p, marked);
  RemoveMarked(p);
  p.chainTotal += marked;

  if (marked != 0) {
    soundBank.Play(SoundClear);
    p.settling = 1;
    return;
  }

  // Garbage waiting takes the place of the next capsule.
  if (p.attackQueue.empty()) SpawnCapsule();
  if (p.chainTotal >= StrongAttackTotal) {
    soundBank.Play(SoundAttackStrong);
    SendAttack(3);
  } else if (p.chainTotal >= AttackTotal) {
    soundBank.Play(SoundAttack);
    SendAttack(2);
  }
  p.chainTotal = 0;
}

}  // namespace medivox
