// BoardGeometry: where the cells of the board lie on the play layer, and the cell tags of the bubble
// nodes. Plain arithmetic, no nodes, so the play layer, the aim line and the shot share one answer.
//
// Spaces: "local" is the bubble layer's node space, "world" the play layer's. The bubble layer is
// scrolled by whole rows (rowOffset); a cell's world y is its local y moved by rowOffset rows.
//
//   cell (r, c), even r:  x = boardLeft + 31 + 62c      odd r:  x = boardLeft + 62 + 62c
//   local y = (R - r) * 54 + baseY                      world y = (R + rowOffset - r) * 54 + baseY
//
// R is the level's row count (LevelModel::rows), which stays fixed for the level; the play layer's
// rowCount (the lowest row in use) changes, R does not.
#pragma once

#include "engine/core/math.h"
#include "gameplay/board/IntCoord.h"

struct BoardGeometry {
    static constexpr int kCellWidth = 62;
    static constexpr int kHalfCell = 31;
    static constexpr int kRowHeight = 54;
    static constexpr int kHalfRow = 27;
    static constexpr int kEvenRowTagBase = 40000;
    static constexpr int kOddRowTagBase = 50000;

    float boardLeft = 0;  // x of the board's left edge in the play layer
    int baseY = 0;        // local y of the row just below the last row
    int rowOffset = 0;    // the bubble layer's scroll in whole rows
    int levelRows = 0;    // R: the level's row count

    static bool isOddRow(int row) { return row % 2 != 0; }

    // Tag of the bubble node of a cell: 40000 + 11r + c on even rows, 50000 + 10r + c on odd rows.
    static int cellTag(int row, int col) {
        return isOddRow(row) ? kOddRowTagBase + row * 10 + col : kEvenRowTagBase + row * 11 + col;
    }
    static int cellTag(const IntCoord& cell) { return cellTag(cell.row, cell.col); }

    // truncate((H / 54 - (R > 10 ? 11 : R + 1)) * 54) - 69, in float arithmetic as the layer's height
    // is a float.
    static int computeBaseY(float layerHeight, int rows);

    // The aim line's top limit in the play layer: truncate(rope height + 15 + baseY + (R > 10 ? 540 :
    // 54R)), one row (54) lower when oneRowLower is set.
    static int topLimitY(float ropeHeight, int baseY, int rows, bool oneRowLower);

    float cellX(int row, int col) const {
        return boardLeft + static_cast<float>(isOddRow(row) ? kCellWidth + kCellWidth * col
                                                            : kHalfCell + kCellWidth * col);
    }
    // Centre of a cell in the bubble layer.
    engine::Vec2 localPosition(int row, int col) const {
        return {cellX(row, col), static_cast<float>((levelRows - row) * kRowHeight + baseY)};
    }
    engine::Vec2 localPosition(const IntCoord& cell) const { return localPosition(cell.row, cell.col); }
    // Centre of a cell in the play layer (the bubble layer's scroll included).
    engine::Vec2 worldPosition(int row, int col) const {
        return {cellX(row, col), static_cast<float>((levelRows + rowOffset - row) * kRowHeight + baseY)};
    }
    engine::Vec2 worldPosition(const IntCoord& cell) const { return worldPosition(cell.row, cell.col); }

    // The cell under a play-layer point; it may lie outside the board. A point belongs to a row when it
    // lies less than 27 below that row's centre or at most 27 above it; row 0 also takes points less
    // than 81 above its centre, as the division truncates toward zero.
    IntCoord worldConverToIntCoord(engine::Vec2 point) const;
};
