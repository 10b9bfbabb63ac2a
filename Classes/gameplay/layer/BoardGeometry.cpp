/*
 * Fixes the board's vertical place from the layer's height and turns a play-layer point back into
 * a cell, undoing worldPosition().
 */
#include "gameplay/layer/BoardGeometry.h"

int BoardGeometry::computeBaseY(float layerHeight, int rows) {
    const int visibleRows = rows > 10 ? 11 : rows + 1;
    // Height 1080 with 12 rows: 1080 / 54 - 11 = 9 rows, 9 * 54 - 69 gives 417.
    const float rowsAbove = layerHeight / static_cast<float>(kRowHeight) - static_cast<float>(visibleRows);
    return static_cast<int>(rowsAbove * static_cast<float>(kRowHeight)) - 69;
}

int BoardGeometry::topLimitY(float ropeHeight, int baseY, int rows, bool oneRowLower) {
    const int boardHeight = rows > 10 ? 10 * kRowHeight : rows * kRowHeight;
    const int top = static_cast<int>(ropeHeight + 15.0f + static_cast<float>(baseY + boardHeight));
    return oneRowLower ? top - kRowHeight : top;
}

IntCoord BoardGeometry::worldConverToIntCoord(engine::Vec2 point) const {
    // The extra half row puts row 1's centre at -81, and -81 / -54 truncates to 1.
    const float fromTop = point.y - static_cast<float>(baseY) - static_cast<float>(kRowHeight * rowOffset) -
                          static_cast<float>(kRowHeight * levelRows) - static_cast<float>(kHalfRow);
    const int v = static_cast<int>(fromTop);
    const int row = v / -kRowHeight;
    const float dx = point.x - boardLeft;
    const int col = static_cast<int>((isOddRow(row) ? dx - kHalfCell : dx) / static_cast<float>(kCellWidth));
    return {row, col};
}
