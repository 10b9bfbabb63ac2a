/*
 * Follows level descriptions from text to file. The LevelText tests parse text into a LevelFile or
 * single tokens into a GridCell and check the fields or the message. The LevelWriter tests go on
 * to the bytes: they check which levels the writer refuses, how a cell is packed into a number in
 * the current and the old form, and that the game's own LevelLoad finds the expected number of
 * levels in the sample files.
 */
#include "levelwriter/LevelText.h"

#include <gtest/gtest.h>

#include "gameplay/level/LevelLoad.h"
#include "levelwriter/LevelWriter.h"

using namespace levelwriter;

namespace {

// One text uses many directives at once, with values that differ from each other where possible,
// so that a value landing in the wrong field is noticed. Comments, a blank first line, an indented
// row and hexadecimal numbers are mixed in to show that they are accepted.
TEST(LevelText, EveryDirectiveReachesTheFile) {
    const char* text = R"(
# a comment line
file ORVVER 2
levelcount 7
level
format 1       # trailing comment
stars 10 20 0x1E
preset red 2 bomb
colors 1 0 0 0 0 1
shots 12
difficulty 3
diffstars 2
twocolor 1
extra 5
spare 9
cellcount 15
inline table
grid
1 2+second=3+ice . k4
 w0x23
end
level
cols 3
)";
    LevelFile file;
    std::string error;
    ASSERT_TRUE(parseText(text, file, error)) << error;
    EXPECT_EQ(file.table, TableForm::OrvVer);
    EXPECT_EQ(file.version, 2);
    // The declared count is kept as written, although the text holds two levels.
    EXPECT_EQ(file.levelCount, 7u);
    ASSERT_EQ(file.levels.size(), 2u);
    const Level& l = file.levels[0];
    EXPECT_EQ(l.format, 1u);
    EXPECT_EQ(l.stars, (std::array<uint32_t, 3>{10, 20, 30}));
    // Names and numbers can be mixed in the list: red is 6 and bomb is 200.
    EXPECT_EQ(l.presetBalls, (std::vector<uint32_t>{6, 2, 200}));
    EXPECT_EQ(l.colorFlags, (std::array<uint16_t, 6>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(l.shots, 12);
    EXPECT_EQ(l.difficulty, 3);
    EXPECT_EQ(l.difficultyStars, 2);
    EXPECT_EQ(l.twoColor, 1);
    EXPECT_EQ(l.extraValue, 5u);
    EXPECT_EQ(l.spareWord, 9u);
    EXPECT_EQ(l.cellCount, 15);
    EXPECT_TRUE(l.inlineTableKeys);
    ASSERT_EQ(l.grid.size(), 2u);
    ASSERT_EQ(l.grid[0].size(), 4u);
    EXPECT_EQ(l.grid[0][1].kind, GridCell::Kind::Content);
    // The token "2+second=3+ice" is a type followed by properties; a property without "=" such as
    // ice gets the value 1.
    EXPECT_EQ(l.grid[0][1].cell.type, 2);
    EXPECT_EQ(l.grid[0][1].cell.props[0], 3);  // second colour
    EXPECT_EQ(l.grid[0][1].cell.props[8], 1);  // ice
    EXPECT_EQ(l.grid[0][2].kind, GridCell::Kind::Empty);
    EXPECT_EQ(l.grid[0][3].kind, GridCell::Kind::RawKey);
    // A "k" token keeps its number as a raw key and a "w" token as a raw word, so neither has a
    // type or properties to check.
    EXPECT_EQ(l.grid[0][3].raw, 4u);
    EXPECT_EQ(l.grid[1][0].kind, GridCell::Kind::RawWord);
    EXPECT_EQ(l.grid[1][0].raw, 0x23u);
    EXPECT_EQ(file.levels[1].columns, 3);
}

// Each good token sets at most one property, so the expected result fits in one index and one
// value. "3+count=0xF" gives type 3 with 15 at index 7, and "0+block" shows that type 0 is content
// and not an empty cell.
TEST(LevelText, CellTokens) {
    struct Case {
        const char* token;
        uint8_t type;
        int property;  // index into the properties, -1 for none
        uint8_t value;
    };
    const Case cases[] = {
        {"6", 6, -1, 0},       {"lightning", 202, -1, 0}, {"rainbow+laser=2", 16, 9, 2},
        {"0+block", 0, 11, 1}, {"3+count=0xF", 3, 7, 15}, {"ink+flip=2", 32, 10, 2},
    };
    for (const Case& c : cases) {
        GridCell cell;
        std::string error;
        ASSERT_TRUE(parseCell(c.token, cell, error)) << c.token << ": " << error;
        EXPECT_EQ(cell.kind, GridCell::Kind::Content) << c.token;
        EXPECT_EQ(cell.cell.type, c.type) << c.token;
        // Goes through all properties, so a value written to a second place fails as well.
        for (int p = 0; p < kPropertyCount; ++p) {
            EXPECT_EQ(cell.cell.props[p], p == c.property ? c.value : 0) << c.token << " property " << p;
        }
    }
    // Refused for different reasons: 256 does not fit the 8-bit type, stone=4 and second=8 are too
    // large for their properties, glow and purplish are unknown names, 70000 is beyond 16 bits,
    // 0x100000000 is one more than 32 bits hold, and x is no number.
    for (const char* bad :
         {"256", "1+stone=4", "1+second=8", "1+glow", "purplish", "k70000", "w0x100000000", "1+ice=x"}) {
        GridCell cell;
        std::string error;
        EXPECT_FALSE(parseCell(bad, cell, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(LevelText, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"file ORVBIN\nshots 3\n", "line 2: \"shots\" before the first \"level\""},
        {"level\nshots 300\n", "line 2: \"shots\" needs a number up to 255"},
        {"level\nwobble 1\n", "line 2: unknown directive \"wobble\""},
        {"level\ngrid\n1 2\n", "line 3: grid without end"},
        {"level\ngrid\n1 1+stone=9\nend\n", "line 3: a property of \"1+stone=9\" exceeds its field"},
        {"file TAG ABC\n", "line 1: a tag has 6 characters"},
    };
    for (const Case& c : cases) {
        LevelFile file;
        std::string error;
        EXPECT_FALSE(parseText(c.text, file, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// These texts parse; it is the writing that fails. The messages therefore give a place in the
// level instead of a line, with levels counted from 1 and rows and columns from 0: in ". addstep"
// the refused cell is column 1. Whether a cell fits depends on the file's table form and the
// level's format together.
TEST(LevelWriter, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"file ORVBIN\nlevel\nformat 4\ngrid\nbomb\nend\n",
         "level 1, row 0, column 0: cell does not fit the table's packing"},
        {"file ORVVER 3\nlevel\nformat 0\ngrid\n. addstep\nend\n",
         "level 1, row 0, column 1: cell does not fit the old packing (type above 31 or a property too "
         "large)"},
        {"file TAG NOTABL\nlevel\nformat 4\ngrid\n1\nend\n",
         "level 1, row 0, column 0: the file has no property table for this cell"},
        {"level\nformat 3\npreset 1 1 1 1 1 1\n", "level 1: formats 0 to 3 hold five preset balls"},
        {"level\ncols 2\ngrid\n1 1 1\nend\n",
         "level 1, row 0, column 2: row is wider than the grid's 2 columns"},
        {"level\nformat 0\ncellcount 11\ngrid\n1\n1\nend\n",
         "level 1: the grid has more rows than its cell count holds"},
        {"level\nformat 4\ngrid\nw5\nend\n",
         "level 1, row 0, column 0: inline words belong to formats 0 and 1"},
    };
    for (const Case& c : cases) {
        Result result = writeText(c.text);
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error, c.error);
        // A refused file must leave no partial bytes behind.
        EXPECT_TRUE(result.bytes.empty());
    }
}

// The type takes 8 bits in the current packing and 5 in the old one, which is why each property
// sits three bits lower: the second colour moves from bit 8 to 5 and blocking from 30 to 27. The
// cell here packs to 0x40000103 and 0x08000023.
TEST(LevelWriter, OldPackingMovesPropertiesThreeBitsDown) {
    Cell cell;
    cell.type = 3;
    cell.props[0] = 1;   // second colour
    cell.props[11] = 1;  // blocking
    EXPECT_EQ(pack(cell), (3ull | 1ull << 8 | 1ull << 30));
    EXPECT_EQ(packOld(cell), (3u | 1u << 5 | 1u << 27));
    cell.type = 32;
    // Type 32 needs a sixth bit, so the old packing returns no value instead of letting it run
    // into the second colour.
    EXPECT_FALSE(packOld(cell).has_value());
    EXPECT_TRUE(pack(cell).has_value());
}

TEST(LevelWriter, SampleFilesCoverEveryFormatAndTableForm) {
    std::set<uint32_t> formats;
    std::set<TableForm> tables;
    auto samples = sampleFiles();
    EXPECT_EQ(samples.size(), 5u);
    for (const auto& [name, file] : samples) {
        Result result = write(file);
        ASSERT_TRUE(result.ok()) << name << ": " << result.error;
        tables.insert(file.table);
        for (const Level& level : file.levels)
            formats.insert(level.format);
        LevelLoad load;
        // Reading the bytes back with the game's loader checks the writer against the code that
        // uses its files. A new loader for each sample keeps one file's levels out of the next
        // count.
        load.loadData(result.bytes);
        EXPECT_EQ(load.getLevelCount(), static_cast<int>(file.levels.size())) << name;
    }
    // Both sets are gathered over all samples, since no single file has to cover everything: six
    // formats are spread over five files.
    EXPECT_EQ(tables.size(), 3u);
    for (uint32_t format : {0u, 1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(formats.count(format)) << format;
}

}  // namespace
