#pragma once

// The local game's board, its capsule in play, its counters and flags.

#include <array>
#include <cstdint>

#include "game/attack_queue.h"
#include "game/cell.h"

namespace medivox {

enum Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };

inline constexpr std::int32_t NoCapsule = -1;

// The one record of the local game. Cells are stored column by column.
struct Playfield {
  std::array<Cell, BoardCells> cells{};
  std::int8_t nextTop = 0;
  std::int8_t nextBottom = 0;
  std::int32_t pieceColumn = 0;
  std::int32_t pieceRow = 0;
  std::int32_t pieceOrientation = 0;
  std::uint8_t settling = 0;
  std::int32_t chainTotal = 0;
  std::int32_t virusesLeft = 0;
  std::uint8_t lost = 0;
  AttackQueue attackQueue;

  Cell& At(int column, int row) {
    return cells[static_cast<std::size_t>(column * BoardRows + row)];
  }
  Cell At(int column, int row) const {
    return cells[static_cast<std::size_t>(column * BoardRows + row)];
  }
};

extern Playfield playfield;

// Clears the links of the capsule half next to this cell, if the cell is linked to one: the
// partner goes on as a loose half.
void UnlinkPartner(Playfield& p, int column, int row);

void SetupGame();
void SpawnCapsule();

}  // namespace medivox
