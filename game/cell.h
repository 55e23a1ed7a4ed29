#pragma once

// The board's cells: kinds, colours and link bits.

#include <cstdint>

namespace medivox {

using Cell = std::uint16_t;

// Low byte of a Cell.
enum CellKind : std::uint8_t {
  Empty = 0,
  RedVirus = 1,
  BlueVirus = 2,
  YellowVirus = 3,
  RedHalf = 4,
  BlueHalf = 5,
  YellowHalf = 6,
};

enum PieceColour : std::int8_t { Red = 0, Blue = 1, Yellow = 2 };

inline constexpr Cell LinkRight = 0x0100;
inline constexpr Cell LinkLeft = 0x0200;
inline constexpr Cell ClearMark = 0x0400;
inline constexpr Cell LinkBits = LinkRight | LinkLeft;

inline constexpr int BoardColumns = 8;
inline constexpr int BoardRows = 15;
inline constexpr int BoardCells = BoardColumns * BoardRows;

constexpr std::uint8_t KindOf(Cell cell) {
  return static_cast<std::uint8_t>(cell & 0xFF);
}
constexpr bool IsVirus(Cell cell) {
  return KindOf(cell) >= RedVirus && KindOf(cell) <= YellowVirus;
}
constexpr bool IsCapsuleHalf(Cell cell) {
  return KindOf(cell) >= RedHalf && KindOf(cell) <= YellowHalf;
}
// -1 for a cell without colour (empty, or a kind that never occurs).
constexpr int ColourOf(Cell cell) {
  const int kind = KindOf(cell);
  return kind >= 1 && kind <= 6 ? (kind - 1) % 3 : -1;
}
constexpr Cell HalfOfColour(int colour) {
  return static_cast<Cell>(colour + RedHalf);
}

}  // namespace medivox
