#pragma once

#include <string>
#include <vector>

#include "game/playfield.h"

namespace medivox {

// Boards as text pictures, one string per row, top row first:
// '.' empty, r b y viruses, R B Y capsule halves. Link bits are not shown.
std::vector<std::string> BoardPicture(const Playfield& field);
// Rows missing from the top of the picture are empty.
void SetBoard(Playfield& field, const std::vector<std::string>& rows);

}  // namespace medivox
