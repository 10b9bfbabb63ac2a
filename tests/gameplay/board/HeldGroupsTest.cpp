// markHeldGroups against the scan it stands in for, on random boards: the falling search scans rows
// lastRow up to 0, takes the whole group of every bubble it starts at and keeps the groups that hold
// a bubble of row 0. With the held groups marked first, the scan must find the same groups that hang
// from nothing, in the same order, and leave the same marks; and it is told when there are none.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BoardText.h"

namespace {

// The groups without a bubble of row 0, in the order the scan finds them.
std::vector<LevelModel::CellList> scan(LevelModel& model, int lastRow) {
    std::vector<LevelModel::CellList> loose;
    for (int row = lastRow; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& t = model.tileAt(row, col);
            if (!t.occupied() || t.searchMark != 0 || t.dropMark != 0) continue;
            LevelModel::CellList group;
            model.findContactBubble({row, col}, -1, false, group);
            bool held = false;
            for (const IntCoord& cell : group)
                held = held || cell.row == 0;
            if (!held) loose.push_back(group);
        }
    }
    return loose;
}

TEST(HeldGroups, MarkWhatTheScanWouldMarkAndLeaveItTheLooseGroups) {
    std::mt19937 gen(99);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int board = 0; board < 60; ++board) {
        LevelModel base;
        const int rows = 5 + board % 7 * 15;
        const int holes = 5 + board % 5 * 12;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c) {
                TileModel& t = *base.tile(r, c);
                const int roll = percent(gen);
                if (roll < holes) continue;
                t.setType(roll < holes + 4 ? 0 : 1 + percent(gen) % 6);  // some tiles without a bubble
                if (percent(gen) < 4) t.searchMark = 1;
                if (percent(gen) < 6) t.dropMark = 1;
            }
        }
        for (int lastRow : {rows - 1, rows + 1, rows / 2, 0, LevelModel::kRows + 1}) {
            LevelModel plain = base;
            LevelModel marked = base;
            const std::vector<LevelModel::CellList> expected = scan(plain, lastRow);
            const bool anyLoose = marked.markHeldGroups(lastRow);
            const std::vector<LevelModel::CellList> found = scan(marked, lastRow);
            EXPECT_EQ(anyLoose, !expected.empty()) << "board " << board << " last row " << lastRow;
            ASSERT_EQ(found.size(), expected.size()) << "board " << board << " last row " << lastRow;
            for (size_t i = 0; i < found.size(); ++i)
                ASSERT_EQ(boardtext::renderCells(found[i]), boardtext::renderCells(expected[i]))
                    << "board " << board;
            for (int r = 0; r < LevelModel::kRows; ++r) {
                for (int c = 0; c < LevelModel::kCols; ++c)
                    ASSERT_EQ(marked.tileAt(r, c).searchMark, plain.tileAt(r, c).searchMark)
                        << "board " << board << " cell " << r << "," << c;
            }
        }
    }
}

}  // namespace
