// The readable form of a level file, one directive per line ('#' starts a comment):
//
//   file ORVVER 3            # or: file ORVBIN | file TAG <6 characters> (no property table)
//   word 0x1234              # optional: the table's words as given (else built from the cells)
//   levelcount 3             # optional: the stored level count
//   level                    # starts a record; the lines below fill it
//   format 4
//   stars 1000 2000 3000
//   preset 1 1 2
//   colors 1 1 1 0 0 0
//   shots 20
//   difficulty 1
//   diffstars 2
//   twocolor 0
//   extra 0                  # format 4 and up
//   spare 0                  # formats 1 to 3
//   cols 11                  # keyed grids (formats 2 and up)
//   cellcount 22             # inline grids (formats 0 and 1)
//   inline table             # inline grids: table keys for table cells (default: words)
//   grid
//   1 1 2 2 . . . . . . .
//    3 red+ice bomb . . .
//   end
//
// A cell is "." (empty), "k<n>" (a raw key), "w<n>" (a raw old-packed inline word) or a type with
// properties: "<type>[+<property>[=<value>]]...", the type a number or a name (blue purple sky yellow
// green red grey rock blackhole cloud lava single rainbow random ink addstep bomb fireball lightning),
// a property one of second slime stone water fire fly chain count ice laser flip block (value 1
// when omitted). Numbers are decimal or 0x hexadecimal.
#pragma once

#include <string>

#include "levelwriter/LevelWriter.h"

namespace levelwriter {

// Fills file from the text; false with an error naming the line when the text is not well formed.
bool parseText(const std::string& text, LevelFile& file, std::string& error);
// Parses one cell token.
bool parseCell(const std::string& token, GridCell& cell, std::string& error);
// The text form's bytes: parse, then write.
Result writeText(const std::string& text);

}  // namespace levelwriter
