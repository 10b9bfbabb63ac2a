// The flood search against a plain recursive walk written straight from its rules, on random boards:
// same cells, same order, same marks.
#include <gtest/gtest.h>

#include <random>

#include "BoardText.h"

namespace {

using DFS = LevelModel::DFS;

// Appends a cell before going to its neighbours, and finishes one neighbour's whole branch before
// the next. That order is part of what the tests compare.
void referenceDfs(LevelModel& model, const IntCoord& c, DFS mode, int value, bool strict,
                  LevelModel::CellList& out) {
    TileModel* t = model.tile(c);
    // Steps past the edge of the grid end here on a null tile. Marks set beforehand stop the walk
    // just like cells already visited.
    if (!t || t->searchMark != 0 || !t->occupied()) return;
    if (strict &&
        (t->get(Property::Stone) != 0 || t->get(Property::Laser) != 0 || t->get(Property::Flip) >= 2)) {
        return;
    }
    bool accepted = true;
    if (mode == DFS::Color) {
        // Value -1 takes any occupied cell, even one with Flip 2 when not strict, while 0 takes
        // none. Otherwise either colour may match: type 3 with second colour 1 belongs to a search
        // for 1.
        accepted = value == -1 || (value != 0 && t->get(Property::Flip) < 2 &&
                                   (t->type() == value || t->get(Property::SecondColor) == value));
    } else if (mode == DFS::Property) {
        accepted = t->get(static_cast<Property>(value)) != 0;
    }
    // A refused cell stays unmarked and may be tested again from another side. Marking it would
    // make the comparison of marks fail.
    if (!accepted) return;
    out.push_back(c);
    // The mark must be set before the recursion, or two neighbours would call each other without
    // end.
    t->searchMark = 1;
    // The offsets are looked up by row because odd and even rows are shifted against each other.
    for (const IntCoord& offset : model.neibourCoords(c.row, 1))
        referenceDfs(model, c + offset, mode, value, strict, out);
}

void randomBoard(LevelModel& model, std::mt19937& gen, int rows) {
    std::uniform_int_distribution<int> percent(0, 99);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            TileModel& t = *model.tile(r, c);
            const int roll = percent(gen);
            if (roll < 12) continue;  // no data
            // One roll decides the kind of cell: below 12 no data, 12 to 17 type 0, 18 to 23 type
            // 9, and the rest a colour from 1 to 3.
            t.setType(roll < 18 ? 0 : roll < 24 ? 9 : 1 + percent(gen) % 3);
            if (percent(gen) < 10) t.set(Property::SecondColor, 1 + percent(gen) % 3);
            if (percent(gen) < 6) t.set(Property::Stone, 1);
            if (percent(gen) < 6) t.set(Property::Laser, 2);
            // Levels 1 and 2 fall on either side of the limit at which a cell stops matching by
            // colour and is refused by a strict search.
            if (percent(gen) < 8) t.set(Property::Flip, 1 + percent(gen) % 2);
            if (percent(gen) < 30) t.set(Property::Water, 1);
            if (percent(gen) < 4) t.searchMark = 1;
        }
    }
}

TEST(FloodReference, MatchesThePlainRecursiveWalk) {
    std::mt19937 gen(20240601);
    const struct {
        DFS mode;
        int value;
    } rules[] = {{DFS::Color, 1}, {DFS::Color, 2},    {DFS::Color, -1},
                 {DFS::Color, 0}, {DFS::Property, 4}, {DFS::Any, 0}};
    for (int board = 0; board < 20; ++board) {
        LevelModel base;
        // Odd boards fill all 100 rows, so walks can reach the last one. Even boards stop after
        // 30, so many starts fall on empty cells and must find nothing.
        randomBoard(base, gen, board % 2 ? 100 : 30);
        for (const auto& rule : rules) {
            for (bool strict : {false, true}) {
                for (int probe = 0; probe < 8; ++probe) {
                    const IntCoord start{static_cast<int>(gen() % 100), static_cast<int>(gen() % 11)};
                    // Each search writes marks into its model, so both need a fresh copy; marks
                    // left by the first would block the second.
                    LevelModel fast = base;
                    LevelModel plain = base;
                    LevelModel::CellList fastOut{{7, 7}};  // existing entries stay in front
                    LevelModel::CellList plainOut{{7, 7}};
                    fast.dfs(start, rule.mode, rule.value, strict, fastOut);
                    referenceDfs(plain, start, rule.mode, rule.value, strict, plainOut);
                    ASSERT_EQ(boardtext::renderCells(fastOut), boardtext::renderCells(plainOut))
                        << "board " << board << " start " << start.row << "," << start.col;
                    // Comparing the marks of the whole grid also catches a cell that was marked
                    // but not reported.
                    for (int r = 0; r < LevelModel::kRows; ++r) {
                        for (int c = 0; c < LevelModel::kCols; ++c) {
                            ASSERT_EQ(fast.tileAt(r, c).searchMark, plain.tileAt(r, c).searchMark);
                        }
                    }
                }
            }
        }
    }
}

// Dense boards, where the walk runs long along the rows: nearly full and of few colours, from every
// kind of start.
TEST(FloodReference, MatchesThePlainRecursiveWalkOnDenseBoards) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int board = 0; board < 24; ++board) {
        LevelModel base;
        // Boards 0, 6, 12 and 18 have no holes and a single colour, so the walk covers the whole
        // grid and the reference recurses deeply.
        const int holes = board % 3;  // percent
        const int colors = 1 + board % 2;
        for (int r = 0; r < LevelModel::kRows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c) {
                if (percent(gen) < holes) continue;
                base.tile(r, c)->setType(1 + percent(gen) % colors);
            }
        }
        for (int probe = 0; probe < 6; ++probe) {
            const IntCoord start{static_cast<int>(gen() % 100), static_cast<int>(gen() % 11)};
            for (int value : {-1, 1}) {
                LevelModel fast = base;
                LevelModel plain = base;
                LevelModel::CellList fastOut;
                LevelModel::CellList plainOut;
                // Strict alternates by probe. These cells carry no stone, laser or flip, so it
                // must not change the result here.
                fast.dfs(start, DFS::Color, value, probe % 2 == 0, fastOut);
                referenceDfs(plain, start, DFS::Color, value, probe % 2 == 0, plainOut);
                ASSERT_EQ(boardtext::renderCells(fastOut), boardtext::renderCells(plainOut))
                    << "board " << board << " start " << start.row << "," << start.col;
            }
        }
    }
}

}  // namespace
