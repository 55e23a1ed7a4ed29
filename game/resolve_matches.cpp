#include <array>
#include <bit>

#include "game/playfield.h"
#include "game/rules.h"
#include "net/net_session.h"
#include "platform/sound_bank.h"

namespace medivox {

namespace {

constexpr int RunLength = 4;
constexpr std::int32_t StrongAttackTotal = 12;
constexpr std::int32_t AttackTotal = 8;

// A column packed into one word, four bits per row (bit 4r + k): bits 0 to 2 say
// which colour the cell has, bit 3 that it carries a link bit. Marks and links
// never change a colour, and links are only ever cleared during a pass, so one
// reading serves the whole pass and no cell outside it has a link to act on.
using Column = std::uint64_t;
constexpr int LaneWidth = 4;
constexpr Column LinkLane = 0x8;
constexpr Column Lanes(Column bits) {
  Column all = 0;
  for (int r = 0; r < BoardRows; ++r) all |= bits << (LaneWidth * r);
  return all;
}
constexpr Column ColourLanes = Lanes(0x7);
constexpr Column LinkLanes = Lanes(LinkLane);
constexpr Column RowLanes = Lanes(0x1);

constexpr std::array<std::uint8_t, 256> ColourBitOfKind = [] {
  std::array<std::uint8_t, 256> bits{};
  for (int kind = 0; kind < 256; ++kind) {
    const int colour = ColourOf(static_cast<Cell>(kind));
    bits[static_cast<std::size_t>(kind)] = static_cast<std::uint8_t>(colour < 0 ? 0 : 1 << colour);
  }
  return bits;
}();

using PackedBoard = std::array<Column, BoardColumns>;

PackedBoard Pack(const Playfield& p) {
  PackedBoard board{};
  for (int c = 0; c < BoardColumns; ++c) {
    Column column = 0;
    for (int r = 0; r < BoardRows; ++r) {
      const Cell cell = p.At(c, r);
      const Column lane = ColourBitOfKind[KindOf(cell)] | ((cell & LinkBits) != 0 ? LinkLane : 0);
      column |= lane << (LaneWidth * r);
    }
    board[static_cast<std::size_t>(c)] = column;
  }
  return board;
}

int CountBits(Column x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// Every cell of a run with three more of its colour above it (or to its right)
// starts a walk to the run's far end, and every step of every walk counts, also
// on a cell marked before: a run of L counts 4 + 5 + ... + L. With W(n) the
// number of windows of n cells of one colour, that is 3 W(4) + W(4) + W(5) + ...
// `windows` holds the windows of four; `cell(n)` gives the lanes of the cell n
// further on (counting from 0) of every window, aligned with the window's lane.
template <class CellAt>
std::int32_t MarkingSteps(Column windows, CellAt cell) {
  std::int32_t steps = 3 * CountBits(windows);
  for (int n = 4; windows != 0; ++n) {
    steps += CountBits(windows);
    windows &= cell(n);
  }
  return steps;
}

// Collapses colour lanes to the lowest bit of each row's lane.
Column MarkedRows(Column lanes) {
  return (lanes | lanes >> 1 | lanes >> 2) & RowLanes;
}
int RowOf(Column rowLanes) {
  return std::countr_zero(rowLanes) / LaneWidth;
}

// The partner survives as a loose half unless it is marked too. Bits are only
// ever cleared here, so marking a cell again changes nothing: each marked cell
// acts once, in the order the walks first reach it.
void UnlinkPartner(Playfield& p, int column, int row) {
  const Cell links = p.At(column, row) & LinkBits;
  if (links == LinkRight && column + 1 < BoardColumns) {
    p.At(column + 1, row) &= static_cast<Cell>(~LinkBits);
  } else if (links == LinkLeft && column > 0) {
    p.At(column - 1, row) &= static_cast<Cell>(~LinkBits);
  }
}

// Walks go upwards, column by column, bottom first: so each column's linked
// marked cells act from the bottom up. Returns the marked rows of each column.
PackedBoard ScanColumns(Playfield& p, const PackedBoard& board, std::int32_t& marked) {
  PackedBoard marks{};
  for (int c = 0; c < BoardColumns; ++c) {
    const Column column = board[static_cast<std::size_t>(c)];
    const Column windows = column & column >> LaneWidth & column >> 2 * LaneWidth &
                           column >> 3 * LaneWidth & ColourLanes;
    if (windows == 0) continue;
    marked += MarkingSteps(windows, [column](int n) { return column >> n * LaneWidth; });
    const Column rows = MarkedRows(windows | windows << LaneWidth | windows << 2 * LaneWidth |
                                   windows << 3 * LaneWidth);
    marks[static_cast<std::size_t>(c)] = rows;
    for (Column linked = rows & (column & LinkLanes) >> 3; linked != 0;) {
      const int r = static_cast<int>(std::bit_width(linked) - 1) / LaneWidth;
      UnlinkPartner(p, c, r);
      linked &= ~(Column{1} << (LaneWidth * r));
    }
  }
  return marks;
}

// Walks go rightwards, by start column and then by row from the top, so a run is
// first reached from its left end.
void UnlinkAlongRows(Playfield& p, const PackedBoard& board, const PackedBoard& windows) {
  for (int left = 0; left + RunLength <= BoardColumns; ++left) {
    const Column before = left > 0 ? board[static_cast<std::size_t>(left - 1)] : 0;
    for (Column starts = windows[static_cast<std::size_t>(left)] & ~before; starts != 0;
         starts &= starts - 1) {
      const Column lane = starts & -starts;  // one colour in one row, lowest row first
      const int r = RowOf(lane);
      for (int c = left; c < BoardColumns && (board[static_cast<std::size_t>(c)] & lane) != 0;
           ++c) {
        if ((board[static_cast<std::size_t>(c)] & LinkLane << (LaneWidth * r)) != 0) {
          UnlinkPartner(p, c, r);
        }
      }
    }
  }
}

// Adds the rows marked by row runs to `marks`.
void ScanRows(Playfield& p, const PackedBoard& board, PackedBoard& marks, std::int32_t& marked) {
  PackedBoard windows{};  // by left column: windows of four starting there
  PackedBoard runs{};     // by column: the cells of row runs, by colour
  for (int left = 0; left + RunLength <= BoardColumns; ++left) {
    const auto at = [&board, left](int n) { return board[static_cast<std::size_t>(left + n)]; };
    const Column found = at(0) & at(1) & at(2) & at(3) & ColourLanes;
    if (found == 0) continue;
    windows[static_cast<std::size_t>(left)] = found;
    marked += MarkingSteps(
        found, [&at, left](int n) { return left + n < BoardColumns ? at(n) : Column{0}; });
    for (int n = 0; n < RunLength; ++n) runs[static_cast<std::size_t>(left + n)] |= found;
  }
  Column linkedMarked = 0;
  for (int c = 0; c < BoardColumns; ++c) {
    const Column rows = MarkedRows(runs[static_cast<std::size_t>(c)]);
    linkedMarked |= rows & (board[static_cast<std::size_t>(c)] & LinkLanes) >> 3;
    marks[static_cast<std::size_t>(c)] |= rows;
  }
  if (linkedMarked != 0) UnlinkAlongRows(p, board, windows);
}

void RemoveMarked(Playfield& p, const PackedBoard& marks) {
  for (int c = 0; c < BoardColumns; ++c) {
    for (Column rows = marks[static_cast<std::size_t>(c)]; rows != 0; rows &= rows - 1) {
      Cell& cell = p.At(c, RowOf(rows));
      if (IsVirus(cell)) --p.virusesLeft;
      cell = 0;
    }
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
  const PackedBoard board = Pack(p);
  PackedBoard marks = ScanColumns(p, board, marked);
  ScanRows(p, board, marks, marked);
  RemoveMarked(p, marks);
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
