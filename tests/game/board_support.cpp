/*
 * Translates between Playfield cells and text pictures for the tests. SetBoard stores a letter's
 * position in Letters as the cell's low bits and a mark's position in LinkMarks shifted up by 8;
 * the pictures read cells back the same way. Short pictures are padded with empty rows on top.
 * BoardText joins board and link rows into one block, so a failed comparison prints readably.
 */
#include "tests/game/board_support.h"

#include <stdexcept>
#include <string_view>

namespace medivox {

namespace {
constexpr std::string_view Letters = ".rbyRBY";
constexpr std::string_view LinkMarks = ".><x";
constexpr Cell KnownBits = 0x00FF | LinkBits;
const std::string EmptyRow(BoardColumns, '.');

char Letter(Cell cell) {
  const int kind = KindOf(cell);
  // Any bit outside the low byte and the link bits shows as '!'; a kind past the end of Letters
  // shows as '?'.
  if ((cell & ~KnownBits) != 0) return '!';
  return kind < static_cast<int>(Letters.size()) ? Letters[static_cast<std::size_t>(kind)] : '?';
}

void CheckWidth(const std::string& row) {
  if (row.size() != BoardColumns) throw std::invalid_argument("row is not 8 cells: " + row);
}

// The picture's rows with empty rows above them, `count` rows in all.
std::vector<std::string> BottomAligned(const std::vector<std::string>& rows, std::size_t count) {
  if (rows.size() > count) throw std::invalid_argument("too many rows");
  // For example, 2 rows with count 15 give 13 empty rows followed by those 2.
  std::vector<std::string> all(count - rows.size(), EmptyRow);
  all.insert(all.end(), rows.begin(), rows.end());
  return all;
}
}  // namespace

std::vector<std::string> BoardPicture(const Playfield& field) {
  std::vector<std::string> rows;
  for (int r = 0; r < BoardRows; ++r) {
    std::string row;
    for (int c = 0; c < BoardColumns; ++c) row += Letter(field.At(c, r));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> LinkPicture(const Playfield& field) {
  std::vector<std::string> rows;
  for (int r = 0; r < BoardRows; ++r) {
    std::string row;
    // The header's marks pin the values: LinkRight alone is 1 after the shift ('>'), LinkLeft is 2
    // ('<'), and both together are 3 ('x').
    for (int c = 0; c < BoardColumns; ++c) row += LinkMarks[(field.At(c, r) & LinkBits) >> 8];
    rows.push_back(row);
  }
  return rows;
}

void SetBoard(Playfield& field, const std::vector<std::string>& rows,
              const std::vector<std::string>& links) {
  const std::vector<std::string> board = BottomAligned(rows, BoardRows);
  const std::vector<std::string> marks = BottomAligned(links, BoardRows);
  field.cells.fill(0);
  for (int r = 0; r < BoardRows; ++r) {
    // Widths are checked after padding, so a missing row never fails here; only a given row of the
    // wrong length does.
    CheckWidth(board[r]);
    CheckWidth(marks[r]);
    for (int c = 0; c < BoardColumns; ++c) {
      const auto kind = Letters.find(board[r][c]);
      const auto link = LinkMarks.find(marks[r][c]);
      if (kind == std::string_view::npos) throw std::invalid_argument("bad cell in " + board[r]);
      if (link == std::string_view::npos) throw std::invalid_argument("bad link in " + marks[r]);
      // For example, 'B' (index 5) with '<' (index 2) gives 5 | 2 << 8, that is 0x205.
      field.At(c, r) = static_cast<Cell>(kind | link << 8);
    }
  }
}

std::vector<std::string> AtTheBottom(const std::vector<std::string>& bottomRows) {
  return BottomAligned(bottomRows, BoardRows);
}

std::vector<std::string> AtTheTop(std::vector<std::string> topRows) {
  if (topRows.size() > BoardRows) throw std::invalid_argument("too many rows");
  topRows.resize(BoardRows, EmptyRow);
  return topRows;
}

std::string BoardPicture(const std::vector<std::string>& rows,
                         const std::vector<std::string>& links) {
  // Missing links default to rows of dots; more link rows than board rows throws from
  // BottomAligned.
  const std::vector<std::string> marks = BottomAligned(links, rows.size());
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) text += rows[r] + "  " + marks[r] + "\n";
  return text;
}

std::string BoardText(const Playfield& field, int rows) {
  const std::vector<std::string> board = BoardPicture(field);
  const std::vector<std::string> links = LinkPicture(field);
  // With rows 2 this keeps board rows 13 and 14, the bottom two of the 15.
  return BoardPicture(std::vector<std::string>(board.end() - rows, board.end()),
                      std::vector<std::string>(links.end() - rows, links.end()));
}

}  // namespace medivox
