// IntCoord: one board cell {row, col}. Row 0 is the top row; rows grow downwards, columns to the right.
// The same type carries a (row offset, column offset) pair in the neighbour tables, so a neighbour
// is `cell + offset`.
#pragma once

#include <compare>

struct IntCoord {
    int row = -1;
    int col = -1;

    // "No cell": {-1, -1}.
    static const IntCoord NPOS;

    constexpr IntCoord() = default;
    constexpr IntCoord(int r, int c) : row(r), col(c) {}

    constexpr bool isNpos() const { return row == -1 && col == -1; }

    // Ordered by row, then by column.
    friend constexpr auto operator<=>(const IntCoord&, const IntCoord&) = default;
    friend constexpr IntCoord operator+(const IntCoord& a, const IntCoord& b) {
        return {a.row + b.row, a.col + b.col};
    }
};

inline constexpr IntCoord IntCoord::NPOS{-1, -1};
