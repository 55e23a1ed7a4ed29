// The match pass: runs of four or more marked, counted and cleared.

#include "game/playfield.h"
#include "game/rules.h"
#include "net/net_session.h"
#include "platform/sound_bank.h"

namespace medivox {

namespace {

constexpr int RunLength = 4;
constexpr std::int32_t StrongAttackTotal = 12;
constexpr std::int32_t AttackTotal = 8;

// -1 off the board, so a run ends at the edge.
int ColourAt(const Playfield& p, int column, int row) {
  if (column < 0 || column >= BoardColumns || row < 0 || row >= BoardRows) return -1;
  return ColourOf(p.At(column, row));
}

// One marking step: the cell is marked and counted, every time a walk reaches it. A marked
// half frees its partner, which survives as a loose half unless it is marked too.
void MarkStep(Playfield& p, int column, int row, std::int32_t& marked) {
  p.At(column, row) |= ClearMark;
  ++marked;
  UnlinkPartner(p, column, row);
}

// Every cell with three more of its colour in the walk's direction starts a walk that marks
// each cell up to the run's far end, so a run of L counts 4 + 5 + ... + L.
void WalkRun(Playfield& p, int column, int row, int stepColumn, int stepRow, std::int32_t& marked) {
  const int colour = ColourAt(p, column, row);
  if (colour < 0) return;
  for (int n = 1; n < RunLength; ++n) {
    if (ColourAt(p, column + n * stepColumn, row + n * stepRow) != colour) return;
  }
  for (int c = column, r = row; ColourAt(p, c, r) == colour; c += stepColumn, r += stepRow) {
    MarkStep(p, c, r, marked);
  }
}

// Upwards, column by column from the bottom; then rightwards, by start column, then by row
// from the top. The order decides which linked halves free their partners first.
std::int32_t MarkRuns(Playfield& p) {
  std::int32_t marked = 0;
  for (int c = 0; c < BoardColumns; ++c) {
    for (int r = BoardRows - 1; r >= RunLength - 1; --r) WalkRun(p, c, r, 0, -1, marked);
  }
  for (int c = 0; c + RunLength <= BoardColumns; ++c) {
    for (int r = 0; r < BoardRows; ++r) WalkRun(p, c, r, 1, 0, marked);
  }
  return marked;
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
  const std::int32_t marked = MarkRuns(p);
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
