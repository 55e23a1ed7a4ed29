// The one playfield: setting up the game and spawning capsules.

#include "game/playfield.h"

#include "game/random_generator.h"

namespace medivox {

Playfield playfield;

namespace {
constexpr int VirusCount = 18;
constexpr int SpawnColumn = 4;
}  // namespace

void UnlinkPartner(Playfield& p, int column, int row) {
  const Cell links = p.At(column, row) & LinkBits;
  if (links == LinkRight && column + 1 < BoardColumns) {
    p.At(column + 1, row) &= static_cast<Cell>(~LinkBits);
  } else if (links == LinkLeft && column > 0) {
    p.At(column - 1, row) &= static_cast<Cell>(~LinkBits);
  }
}

void SetupGame() {
  Playfield& p = playfield;
  p.cells.fill(0);
  p.virusesLeft = VirusCount;
  // The placed count is read from virusesLeft, as the other player's program does.
  for (int placed = 0; placed < p.virusesLeft;) {
    const int column = rand() % BoardColumns;
    const int row = rand() % 6 + 9;
    if (p.At(column, row) != 0) continue;
    p.At(column, row) = static_cast<Cell>(rand() % 3 + RedVirus);
    ++placed;
  }
  // The preview is drawn before the first capsule here, unlike SpawnCapsule.
  p.nextTop = static_cast<std::int8_t>(rand() % 3);
  p.nextBottom = static_cast<std::int8_t>(rand() % 3);
  p.At(SpawnColumn, 0) = HalfOfColour(rand() % 3);
  p.At(SpawnColumn, 1) = HalfOfColour(rand() % 3);
  p.pieceColumn = SpawnColumn;
  p.pieceRow = 1;
  p.pieceOrientation = Vertical;
  p.settling = 0;
  p.lost = 0;
}

void SpawnCapsule() {
  Playfield& p = playfield;
  if (p.At(SpawnColumn, 0) != 0) p.lost = 1;
  p.pieceColumn = SpawnColumn;
  p.pieceRow = 1;
  // A linked half about to be overwritten must not leave its partner linked to the new
  // capsule: the pair would hang in the air or drag the capsule along.
  for (int row = 0; row <= 1; ++row) UnlinkPartner(p, SpawnColumn, row);
  p.At(SpawnColumn, 0) = HalfOfColour(p.nextTop);
  p.At(SpawnColumn, 1) = HalfOfColour(p.nextBottom);
  p.nextTop = static_cast<std::int8_t>(rand() % 3);
  p.nextBottom = static_cast<std::int8_t>(rand() % 3);
  p.pieceOrientation = Vertical;
}

}  // namespace medivox
