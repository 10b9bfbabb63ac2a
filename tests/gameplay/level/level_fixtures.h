// Level files for tests, built with the level writer from a few readable lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/level/LevelLoad.h"
#include "levelwriter/LevelText.h"
#include "levelwriter/LevelWriter.h"

namespace levelfixture {

using levelwriter::Cell;
using levelwriter::GridCell;
using levelwriter::Level;
using levelwriter::LevelFile;
using levelwriter::TableForm;

// One grid row from its cell tokens ("1 2+ice . k3").
inline std::vector<GridCell> row(const std::string& tokens) {
    // Splits at single spaces and skips the empty pieces that doubled spaces leave. For "1 2+ice"
    // the tokens start at 0 and 2. A token that does not parse fails the test but still adds a
    // cell, so later cells keep their columns.
    std::vector<GridCell> cells;
    size_t start = 0;
    while (start < tokens.size()) {
        size_t end = tokens.find(' ', start);
        if (end == std::string::npos) end = tokens.size();
        if (end > start) {
            GridCell cell;
            std::string error;
            EXPECT_TRUE(levelwriter::parseCell(tokens.substr(start, end - start), cell, error)) << error;
            cells.push_back(cell);
        }
        start = end + 1;
    }
    return cells;
}

// Sets just the format and the grid; tests change the other fields on the returned level before
// writing it.
inline Level level(uint32_t format, const std::vector<std::string>& rows) {
    Level l;
    l.format = format;
    for (const std::string& tokens : rows)
        l.grid.push_back(row(tokens));
    return l;
}

// Leaves tableWords alone; a test that needs exact table contents assigns them afterwards.
inline LevelFile file(TableForm table, uint16_t version, std::vector<Level> levels) {
    LevelFile f;
    f.table = table;
    f.version = version;
    f.levels = std::move(levels);
    return f;
}

// A writer error is reported as a test failure without stopping the test, and whatever bytes exist
// are returned.
inline std::vector<uint8_t> bytes(const LevelFile& f) {
    levelwriter::Result result = levelwriter::write(f);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

inline std::vector<uint8_t> bytes(const std::string& text) {
    levelwriter::Result result = levelwriter::writeText(text);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

// The tile data a cell should read as.
inline TileData tile(const Cell& cell) {
    // The type comes first and the properties follow in the writer's order.
    TileData data = {cell.type};
    data.insert(data.end(), cell.props.begin(), cell.props.end());
    return data;
}

inline TileData tile(const std::string& token) {
    GridCell cell;
    std::string error;
    EXPECT_TRUE(levelwriter::parseCell(token, cell, error)) << error;
    return tile(cell.cell);
}

// Two different blanks: a blank cell reads as kEmpty in keyed grids (format 2 and up) and as
// kZeros, a type and twelve properties all 0, in the inline grids of formats 0 and 1.
inline const TileData kEmpty{};
inline const TileData kZeros(13, 0);

}  // namespace levelfixture
