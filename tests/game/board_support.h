#pragma once

#include <string>
#include <vector>

#include "game/playfield.h"

namespace medivox {

// Boards as text pictures, one string per row, top row first:
// '.' empty, r b y viruses, R B Y capsule halves, '!' a cell with a stray bit
// (a ClearMark left behind, or bits 11 to 15).
std::vector<std::string> BoardPicture(const Playfield& field);
// The link bits in a picture of their own, aligned with the board:
// '>' LinkRight, '<' LinkLeft, 'x' both, '.' none. A landed horizontal capsule
// "..RB...." has the links "..><....".
std::vector<std::string> LinkPicture(const Playfield& field);

// Rows missing from the top of a picture are empty; so are missing link rows.
void SetBoard(Playfield& field, const std::vector<std::string>& rows,
              const std::vector<std::string>& links = {});
// All 15 rows of a board that holds only the given rows, at its bottom or top.
std::vector<std::string> AtTheBottom(const std::vector<std::string>& bottomRows);
std::vector<std::string> AtTheTop(std::vector<std::string> topRows);

// One text block, a row per line with its links beside it ("..RB....  ..><...."),
// so a failed comparison shows the board.
std::string BoardPicture(const std::vector<std::string>& rows,
                         const std::vector<std::string>& links = {});
// The lowest `rows` rows of the board in the same form.
std::string BoardText(const Playfield& field, int rows = BoardRows);

}  // namespace medivox
