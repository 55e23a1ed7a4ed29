#include "tests/game/board_support.h"

#include <stdexcept>
#include <string_view>

namespace medivox {

namespace {
constexpr std::string_view Letters = ".rbyRBY";
}

std::vector<std::string> BoardPicture(const Playfield& field) {
  std::vector<std::string> rows;
  for (int r = 0; r < BoardRows; ++r) {
    std::string row;
    for (int c = 0; c < BoardColumns; ++c) {
      const int kind = KindOf(field.At(c, r));
      row += kind < static_cast<int>(Letters.size()) ? Letters[static_cast<std::size_t>(kind)] : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

void SetBoard(Playfield& field, const std::vector<std::string>& rows) {
  if (rows.size() > BoardRows) throw std::invalid_argument("too many rows");
  field.cells.fill(0);
  const int top = BoardRows - static_cast<int>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].size() != BoardColumns) throw std::invalid_argument("row is not 8 cells: " + rows[i]);
    for (int c = 0; c < BoardColumns; ++c) {
      const auto kind = Letters.find(rows[i][static_cast<std::size_t>(c)]);
      if (kind == std::string_view::npos) throw std::invalid_argument("bad cell in " + rows[i]);
      field.At(c, top + static_cast<int>(i)) = static_cast<Cell>(kind);
    }
  }
}

}  // namespace medivox
