// Tiny boards written as text, for the board model's tests.
//
// One line per row, from row 0; cells separated by spaces; a short line leaves the rest of its row
// empty. A cell is
//   .          no tile data (an empty cell)
//   _          13 zero bytes (tile data with type 0)
//   <type>     a bubble type id, followed by any property codes, each a letter with an optional
//              level (1 when left out):
//              c second colour, s slime, t stone, w water, f fire, y fly-ball, h chain,
//              d count-down, i ice, l laser, p flip, b blocking
// e.g. "1 1 2c3 . 5p2 9 _". Leading blank lines and indentation are ignored; `rows` is the line count.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gameplay/board/LevelModel.h"
#include "gameplay/level/LevelMeta.h"

namespace boardtext {

// A level record holding the board; every other field left at its default.
std::unique_ptr<LevelMeta> parseMeta(std::string_view text);
// A model built from the board (colour flags, when given, as six 0/1 digits such as "001001").
std::unique_ptr<LevelModel> parseModel(std::string_view text, std::string_view colorFlags = "");
// The inverse of the cell syntax for rows 0..rows-1, one line per row, trailing empty cells dropped.
std::string render(const LevelModel& model, int rows);
// A cell list such as "0,1 2,3".
LevelModel::CellList cells(std::string_view text);
std::string renderCells(const LevelModel::CellList& list);

}  // namespace boardtext
