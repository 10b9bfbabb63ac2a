/*
 * Checks the tile's byte container against plain vectors: contents, length, the limit of thirteen
 * bytes, and equality. The first test changes tiles in several ways, then runs them all through
 * one table, which also checks that places past the length read 0. The second covers comparison.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gameplay/level/TileData.h"

namespace {

std::vector<uint8_t> bytesOf(const TileData& t) {
    return {t.begin(), t.end()};
}

// Every place past the length reads 0, whatever the data held there before.
void expectZeroTail(const TileData& t) {
    for (size_t i = t.size(); i < TileData::kCapacity; ++i)
        EXPECT_EQ(t.byte(i), 0) << "place " << i;
}

TEST(TileData, BehavesAsAByteVectorOfAtMostThirteenBytes) {
    struct Case {
        const char* label;
        TileData made;
        std::vector<uint8_t> bytes;
    };
    // Thirteen 7s cut to two: the eleven dropped places must read 0 again, not 7.
    TileData shrunk(13, 7);
    shrunk.resize(2);
    TileData grown{1, 2};
    grown.resize(5, 9);
    TileData appended{3};
    const std::array<uint8_t, 12> props{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // One byte plus twelve fills the tile exactly to its limit.
    appended.insert(appended.end(), props.begin(), props.end());
    TileData inserted{1, 4};
    const uint8_t middle[2] = {2, 3};
    inserted.insert(inserted.begin() + 1, middle, middle + 2);
    TileData overflow(13, 1);
    // The tile is already full, so the extra byte is dropped and the resize to 20 stops at
    // thirteen; no 2 or 3 gets in.
    overflow.push_back(2);
    overflow.resize(20, 3);
    TileData cleared(13, 5);
    cleared.clear();
    TileData assigned{1, 2, 3};
    assigned.assign(4, 8);
    const Case cases[] = {
        {"empty", TileData{}, {}},
        {"listed", TileData{9, 0, 1}, {9, 0, 1}},
        {"filled", TileData(13, 0), std::vector<uint8_t>(13, 0)},
        {"shrunk", shrunk, {7, 7}},
        {"grown", grown, {1, 2, 9, 9, 9}},
        {"appended", appended, {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"inserted", inserted, {1, 2, 3, 4}},
        {"kept at thirteen", overflow, std::vector<uint8_t>(13, 1)},
        {"cleared", cleared, {}},
        {"assigned", assigned, {8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(bytesOf(c.made), c.bytes);
        EXPECT_EQ(c.made.size(), c.bytes.size());
        EXPECT_EQ(c.made.empty(), c.bytes.empty());
        expectZeroTail(c.made);
    }
}

TEST(TileData, EqualWhenLengthAndBytesAreEqual) {
    EXPECT_EQ(TileData{}, TileData{});
    TileData written(3, 0);
    written[0] = 1;
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(written, (TileData{1, 0, 0}));
    EXPECT_FALSE((TileData{1, 0}) == (TileData{1, 0, 0}));  // the same bytes, another length
    EXPECT_FALSE((TileData{1, 2}) == (TileData{1, 3}));
    TileData shrunk{1, 2, 3};
    // The removed 3 must not affect equality with a tile that never held it.
    shrunk.pop_back();
    EXPECT_EQ(shrunk, (TileData{1, 2}));
}

}  // namespace
