// The shipped sample level files: every level loads and is a real, playable board.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "gameplay/level/LevelLoad.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error; the callers' checks on the
// loaded levels have to catch it.
std::vector<uint8_t> readSample(const std::string& name) {
    std::ifstream in(std::string(ORV_SAMPLE_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Collects main colours from byte 0 and second colours from byte 1, keeping only 1 to 6. A cell
// starting 2, 6 adds both 2 and 6; one starting 9, 0 adds nothing.
std::set<int> colours(const LevelMeta& meta) {
    std::set<int> found;
    for (int r = 0; r < meta.rows; ++r) {
        for (const TileData& cell : meta.cells[r]) {
            if (cell.empty()) continue;
            if (cell[0] >= 1 && cell[0] <= 6) found.insert(cell[0]);
            if (cell[1] >= 1 && cell[1] <= 6) found.insert(cell[1]);
        }
    }
    return found;
}

// Starts at byte 1 because byte 0 is the bubble itself. A second colour counts as a property too:
// 1, 6 gives true, while 1, 0, 0 gives false.
bool hasProperty(const LevelMeta& meta) {
    for (int r = 0; r < meta.rows; ++r) {
        for (const TileData& cell : meta.cells[r]) {
            for (size_t i = 1; i < cell.size(); ++i) {
                if (cell[i] != 0) return true;
            }
        }
    }
    return false;
}

// Values 1 to 6 in byte 0 are plain colours, so anything above 6 is special.
bool hasSpecialBubble(const LevelMeta& meta) {
    for (int r = 0; r < meta.rows; ++r) {
        for (const TileData& cell : meta.cells[r]) {
            if (!cell.empty() && cell[0] > 6) return true;
        }
    }
    return false;
}

TEST(SampleLevels, EveryLevelOfEverySetIsPlayable) {
    for (const char* name : {"normal_stage.bin", "hard_stage.bin", "chanllenge_stage.bin"}) {
        LevelLoad load;
        load.loadData(readSample(name), name);
        // Without this check a set with no levels would skip the loop below. A failure ends the
        // whole test, so later sets are not looked at.
        ASSERT_GE(load.getLevelCount(), 3) << name;
        bool special = false;
        bool property = false;
        for (int level = 1; level <= load.getLevelCount(); ++level) {
            const LevelMeta* meta = load.getLevelMeta(level);
            ASSERT_NE(meta, nullptr) << name << " level " << level;
            EXPECT_GT(meta->shots, 0) << name << " level " << level;
            EXPECT_GT(meta->rows, 0) << name << " level " << level;
            EXPECT_LE(meta->rows, 8) << name << " level " << level << " (small boards)";
            EXPECT_LT(meta->starScore1, meta->starScore2) << name << " level " << level;
            EXPECT_LT(meta->starScore2, meta->starScore3) << name << " level " << level;
            // Gathered over the whole set: one level with a special bubble is enough, and the same
            // goes for properties.
            special = special || hasSpecialBubble(*meta);
            property = property || hasProperty(*meta);
            // Odd rows are drawn half a cell to the right; their last column stays free.
            for (int r = 1; r < meta->rows; r += 2) {
                // Column 10 is the last of the eleven. The empty test comes first so that byte 0
                // is read only from a cell that has one.
                EXPECT_TRUE(meta->cells[r][10].empty() || meta->cells[r][10][0] == 0)
                    << name << " level " << level << " row " << r;
            }
        }
        EXPECT_TRUE(special) << name;
        EXPECT_TRUE(property) << name;
    }
}

TEST(SampleLevels, FirstNormalLevelsAreEasy) {
    LevelLoad load;
    load.loadData(readSample("normal_stage.bin"));
    for (int level = 1; level <= 3; ++level) {
        const LevelMeta* meta = load.getLevelMeta(level);
        ASSERT_NE(meta, nullptr);
        EXPECT_LE(meta->rows, 3) << level;
        // The number of colours equals the level number: one colour in level 1, three in level 3.
        EXPECT_EQ(colours(*meta).size(), static_cast<size_t>(level)) << level;
        EXPECT_FALSE(hasProperty(*meta)) << level;
        EXPECT_FALSE(hasSpecialBubble(*meta)) << level;
        // At least 3, 6 and 9 shots for levels 1, 2 and 3.
        EXPECT_GE(meta->shots, 3 * level) << level;
        EXPECT_EQ(load.getLevelDiff(level), 0) << level;
    }
}

}  // namespace
