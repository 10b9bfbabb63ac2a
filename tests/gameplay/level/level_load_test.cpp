/*
 * Writes level files with the level writer, loads them and compares the records with what went in.
 * The round trip runs one rich level through many pairs of table form and record format; the tests
 * after it fix single rules of the property table, the record layout and the lookups. Loading
 * first builds the property table, then walks the records to index them, and getLevelMeta()
 * answers a record by its number, counted from 1. That walk depends on exact record sizes, so many
 * tests put a second level behind the one of interest and check that it is found.
 */
#include "gameplay/level/LevelLoad.h"

#include <gtest/gtest.h>

#include "level_fixtures.h"

using namespace levelfixture;

namespace {

// Cells that fit the old packing: every property at its largest value somewhere.
const std::vector<std::string> kNarrowRows = {
    "1 2+second=7 3+slime 4+stone=3 5+water 6+fire 1+fly 2+chain=3 3+count=15 4+ice 5+laser=15",
    "6+flip=3 7+block . 9 12 13 14 15 16 17 31",
    "26 30 . . . . . . . . 1+second=2+ice+count=4",
};
// Types above 31 need the current packing.
const std::string kWideRow = "bomb fireball lightning addstep 40 41 ink 38 255+laser=6 . .";

// One combination to test. inlineTableKeys makes the inline cells of formats 0 and 1 refer to the
// table instead of carrying their own words. wide adds the row with types above 31, which is
// possible only where cells come from a table in the current packing, that is OrvVer from version
// 3.
struct RoundTrip {
    const char* name;
    TableForm table;
    uint16_t version;
    uint32_t format;
    bool inlineTableKeys;
    bool wide;
};

// Fills the header with values that are easy to tell apart, so a field read from the wrong offset
// shows up. The shots also set the difficulty: 30 gives 2 and 31 gives 3, which keeps the two
// records of a file different.
Level headerLevel(const RoundTrip& c, int shots) {
    std::vector<std::string> rows = kNarrowRows;
    if (c.wide) rows.push_back(kWideRow);
    Level l = level(c.format, rows);
    l.stars = {1000, 2500, 4000};
    // Up to format 3 the list has five fixed places, so three values leave two to be filled with
    // zeros. From format 4 it is counted, and four values come back as four.
    l.presetBalls = c.format >= 4 ? std::vector<uint32_t>{1, 6, 200, 2} : std::vector<uint32_t>{1, 6, 200};
    l.colorFlags = {1, 0, 1, 0, 0, 7};
    l.shots = static_cast<uint8_t>(shots);
    l.difficulty = static_cast<uint8_t>(shots % 4);
    l.difficultyStars = 3;
    l.twoColor = 1;
    l.extraValue = 0x1122334455667788ULL;
    l.spareWord = 0xDEADBEEF;
    l.inlineTableKeys = c.inlineTableKeys;
    return l;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RoundTrip.
// Failures then show the name instead of raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class LevelRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(LevelRoundTrip, ReadsBackWhatTheWriterWrote) {
    const RoundTrip& c = GetParam();
    // Two records, so the index walk must land exactly on the second.
    Level first = headerLevel(c, 30);
    Level second = headerLevel(c, 31);
    LevelLoad load;
    load.loadData(bytes(file(c.table, c.version, {first, second})));
    ASSERT_EQ(load.getLevelCount(), 2);

    for (int n = 1; n <= 2; ++n) {
        const Level& written = n == 1 ? first : second;
        const LevelMeta* meta = load.getLevelMeta(n);
        ASSERT_NE(meta, nullptr) << "level " << n;
        EXPECT_EQ(meta->format, c.format);
        EXPECT_EQ(meta->starScore1, 1000u);
        EXPECT_EQ(meta->starScore2, 2500u);
        EXPECT_EQ(meta->starScore3, 4000u);
        std::vector<uint32_t> presets =
            c.format >= 4 ? std::vector<uint32_t>{1, 6, 200, 2} : std::vector<uint32_t>{1, 6, 200, 0, 0};
        EXPECT_EQ(meta->presetBalls, presets);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ(meta->colorFlags, (std::array<uint16_t, 6>{1, 0, 1, 0, 0, 7}));
        EXPECT_EQ(meta->shots, written.shots);
        EXPECT_EQ(meta->difficulty, written.difficulty);
        EXPECT_EQ(meta->difficultyStars, 3);
        EXPECT_TRUE(meta->twoColor);
        // Earlier formats do not store this value, so there it must read as 0 although the level
        // had one set.
        EXPECT_EQ(meta->extraValue, c.format >= 4 ? 0x1122334455667788ULL : 0);
        EXPECT_EQ(load.getLevelDiff(n), written.difficulty);
        EXPECT_EQ(load.getLevelDiffStars(n), 3);

        ASSERT_EQ(meta->rows, static_cast<int>(written.grid.size()));
        bool keyed = c.format >= 2;
        // Goes through the whole fixed grid and not just the rows written, so leftovers below the
        // last row are caught too.
        for (int r = 0; r < LevelMeta::kMaxRows; ++r) {
            for (int k = 0; k < LevelMeta::kColumns; ++k) {
                TileData expected = kEmpty;
                if (r < meta->rows) {
                    // Indexes the written row without a bounds check, so the rows in kNarrowRows
                    // and kWideRow must have exactly 11 tokens.
                    const GridCell& cell = written.grid[r][k];
                    expected = cell.kind == GridCell::Kind::Content ? tile(cell.cell)
                               : keyed                              ? kEmpty
                                                                    : kZeros;
                }
                ASSERT_EQ(meta->cells[r][k], expected) << "level " << n << " cell " << r << "," << k;
            }
        }
    }
}

// Version 9 with format 6 checks that numbers above the newest known ones are read like the
// newest. Untagged files have no table, so they appear only with inline words. The function at the
// end turns the case name into the test name, which GoogleTest restricts to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, LevelRoundTrip,
    ::testing::Values(RoundTrip{"orvbin_format0_words", TableForm::OrvBin, 0, 0, false, false},
                      RoundTrip{"orvbin_format1_tablekeys", TableForm::OrvBin, 0, 1, true, false},
                      RoundTrip{"orvbin_format2", TableForm::OrvBin, 0, 2, false, false},
                      RoundTrip{"orvbin_format3", TableForm::OrvBin, 0, 3, false, false},
                      RoundTrip{"orvbin_format4", TableForm::OrvBin, 0, 4, false, false},
                      RoundTrip{"orvver1_format2", TableForm::OrvVer, 1, 2, false, false},
                      RoundTrip{"orvver2_format4", TableForm::OrvVer, 2, 4, false, false},
                      RoundTrip{"orvver2_format1_tablekeys", TableForm::OrvVer, 2, 1, true, false},
                      RoundTrip{"orvver3_format0_words", TableForm::OrvVer, 3, 0, false, false},
                      RoundTrip{"orvver3_format1_tablekeys", TableForm::OrvVer, 3, 1, true, true},
                      RoundTrip{"orvver3_format3", TableForm::OrvVer, 3, 3, false, true},
                      RoundTrip{"orvver3_format4", TableForm::OrvVer, 3, 4, false, true},
                      RoundTrip{"orvver9_format6", TableForm::OrvVer, 9, 6, false, true},
                      RoundTrip{"untagged_format0_words", TableForm::None, 0, 0, false, false},
                      RoundTrip{"untagged_format1_words", TableForm::None, 0, 1, false, false}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(LevelLoadTable, KeysStartAtOneForOrvBinAndAtZeroForOrvVer) {
    for (TableForm form : {TableForm::OrvBin, TableForm::OrvVer}) {
        LevelFile f = file(form, 3, {});
        // Setting the words directly fixes the table's size and order, so the keys depend on the
        // loader's numbering alone.
        f.tableWords = std::vector<uint64_t>{1, 2, 3};
        LevelLoad load;
        load.loadData(bytes(f));
        std::vector<uint16_t> keys;
        for (const auto& [key, data] : load.propertyTable)
            keys.push_back(key);
        EXPECT_EQ(keys, form == TableForm::OrvBin ? (std::vector<uint16_t>{1, 2, 3})
                                                  : (std::vector<uint16_t>{0, 1, 2}));
    }
}

TEST(LevelLoadTable, OldPackingIsConvertedForOrvBinAndOrvVerUpToVersionTwo) {
    // Low 5 bits 3 and bit 5 set: in the old packing type 3 with second colour 1.
    const TileData oldPacked = tile("3+second=1");
    struct Case {
        TableForm form;
        uint16_t version;
        TileData expected;
    };
    for (const Case& c : {Case{TableForm::OrvBin, 0, oldPacked}, Case{TableForm::OrvVer, 2, oldPacked},
                          Case{TableForm::OrvVer, 3, tile("35")}}) {
        LevelFile f = file(c.form, c.version, {});
        // 0x23 is 35. The old packing splits it into type 3 and second colour 1; the current one
        // has eight bits for the type and reads 35 whole.
        f.tableWords = std::vector<uint64_t>{0x23};
        LevelLoad load;
        load.loadData(bytes(f));
        ASSERT_EQ(load.propertyTable.size(), 1u);
        EXPECT_EQ(load.propertyTable.begin()->second, c.expected) << "version " << c.version;
    }
}

TEST(LevelLoadTable, UnpacksEveryFieldAndIgnoresBitsAbove30) {
    TileData data = {9, 9};
    // Bits 0 to 30 are set, so each field shows its largest value: 8 bits of type give 255, the
    // next 3 give 7, and so on over 13 fields. The two values already in data must be replaced,
    // not added to.
    LevelLoad::intToProperty(0x7FFFFFFF, data);
    EXPECT_EQ(data, (TileData{255, 7, 1, 3, 1, 1, 1, 3, 15, 1, 15, 3, 1}));
    TileData high;
    // 0x1205 has 0x05 in the low eight bits, 2 in bits 8 to 10 and 1 in bits 12 and 13. Bits 31
    // and up are set and must change nothing.
    LevelLoad::intToProperty(0xFFFFFFFF80000000ULL | 0x00001205, high);
    EXPECT_EQ(high, tile("5+second=2+stone=1"));
}

// In an inline grid a key with no table entry gives the same zeros as a blank cell; a keyed grid
// gives an empty tile instead.
TEST(LevelLoadRecord, InlineWordsAreOldPackedAndUnknownKeysReadAsZeros) {
    Level l = level(0, {"w35 k200 ."});  // key 200 is not in the table
    LevelLoad load;
    load.loadData(bytes(file(TableForm::OrvBin, 0, {l})));
    const LevelMeta* meta = load.getLevelMeta(1);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->cells[0][0], tile("3+second=1"));
    EXPECT_EQ(meta->cells[0][1], kZeros);
    EXPECT_EQ(meta->cells[0][2], kZeros);
}

TEST(LevelLoadRecord, KeyedKeysMissingFromTheTableReadAsEmpty) {
    LevelFile f = file(TableForm::OrvVer, 3, {level(4, {"k0 k1 k7"})});
    // OrvVer keys start at 0, so k0 and k1 find these two words and k7 finds none.
    f.tableWords = std::vector<uint64_t>{0x05, 0x06};
    LevelLoad load;
    load.loadData(bytes(f));
    const LevelMeta* meta = load.getLevelMeta(1);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->cells[0][0], tile("5"));
    EXPECT_EQ(meta->cells[0][1], tile("6"));
    EXPECT_EQ(meta->cells[0][2], kEmpty);
}

TEST(LevelLoadRecord, PresetListIsFiveWordsUpToFormatThreeAndCountedFromFormatFour) {
    LevelLoad load;
    load.loadData(bytes(file(TableForm::OrvVer, 3, {level(3, {"1"}), level(4, {"1"})})));
    ASSERT_NE(load.getLevelMeta(1), nullptr);
    ASSERT_NE(load.getLevelMeta(2), nullptr);
    EXPECT_EQ(load.getLevelMeta(1)->presetBalls, (std::vector<uint32_t>{0, 0, 0, 0, 0}));
    // A count of zero gives an empty list, not five zeros as in format 3.
    EXPECT_TRUE(load.getLevelMeta(2)->presetBalls.empty());
}

// The size is measured as the distance between two index entries, so a second level has to follow
// the one under test.
TEST(LevelLoadRecord, IndexStepsOverEachFormatsExactRecordSize) {
    // Sizes worked out from the layout: 4 format, 12 stars, presets, 12 flags, 4 bytes, trailer, grid.
    struct Case {
        const char* name;
        Level level;
        uint64_t size;
    };
    // The cell with a word takes five bytes and the ten blanks take one each, 15 for the row,
    // which makes a record of 69 bytes.
    Level inlineWords = level(0, {"1 . . . . . . . . . ."});
    Level spare = level(1, {});
    Level keyedEmpty = level(2, {});
    // The count takes 2 bytes and the three presets 12. The 8-byte extra value stands where
    // formats 1 to 3 have 4 bytes, and two cells of 2 bytes each bring the record to 62.
    Level counted = level(4, {"1 1"});
    counted.presetBalls = {1, 2, 3};
    counted.columns = 2;
    Level partialRow = level(1, {});
    partialRow.cellCount = 15;  // two rows of 11 key bytes
    const Case cases[] = {
        {"format 0, one word and ten key bytes", inlineWords, 4 + 12 + 20 + 12 + 4 + 0 + 2 + 5 + 10},
        {"format 1 adds a spare word", spare, 4 + 12 + 20 + 12 + 4 + 4 + 2},
        {"format 2 keyed, no cells", keyedEmpty, 4 + 12 + 20 + 12 + 4 + 4 + 4},
        {"format 4 counted presets and extra value", counted, 4 + 12 + 2 + 12 + 12 + 4 + 8 + 4 + 4},
        {"format 1 with 15 cells walks two rows", partialRow, 4 + 12 + 20 + 12 + 4 + 4 + 2 + 22},
    };
    for (const Case& c : cases) {
        LevelLoad load;
        load.loadData(bytes(file(TableForm::OrvBin, 0, {c.level, level(4, {"2"})})));
        ASSERT_EQ(load.getLevelCount(), 2) << c.name;
        EXPECT_EQ(load.levelIndex.at(1) - load.levelIndex.at(0), c.size) << c.name;
        ASSERT_NE(load.getLevelMeta(2), nullptr) << c.name;
        EXPECT_EQ(load.getLevelMeta(2)->cells[0][0], tile("2")) << c.name;
    }
}

TEST(LevelLoadRecord, InlineCellCountRoundsUpToWholeRows) {
    struct Case {
        uint16_t count;
        int rows;
    };
    // 15 cells need a second row, as one row holds 11, while 22 fill two rows exactly and 0 gives
    // no row at all.
    for (Case c : {Case{0, 0}, Case{11, 1}, Case{15, 2}, Case{22, 2}, Case{1100, 100}}) {
        Level l = level(0, {"1 2 3"});
        l.cellCount = c.count;
        // With a count of zero the writer must have no cells left to write.
        if (c.count == 0) l.grid.clear();
        LevelLoad load;
        load.loadData(bytes(file(TableForm::OrvBin, 0, {l, level(0, {"4"})})));
        ASSERT_EQ(load.getLevelCount(), 2) << c.count;
        const LevelMeta* meta = load.getLevelMeta(1);
        ASSERT_NE(meta, nullptr) << c.count;
        EXPECT_EQ(meta->rows, c.rows) << c.count;
        ASSERT_NE(load.getLevelMeta(2), nullptr) << c.count;
        EXPECT_EQ(load.getLevelMeta(2)->cells[0][0], tile("4")) << c.count;
    }
}

TEST(LevelLoadRecord, NarrowKeyedGridLeavesTheLastColumnsEmpty) {
    Level l = level(4, {"1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2"});
    // The grid is stored 9 wide, so the loader has to step 9 cells per row. Stepping 11 would pull
    // the first 2s into row 0.
    l.columns = 9;
    LevelLoad load;
    load.loadData(bytes(file(TableForm::OrvVer, 3, {l})));
    const LevelMeta* meta = load.getLevelMeta(1);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->rows, 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(meta->cells[r][8], tile(r == 0 ? "1" : "2"));
        EXPECT_EQ(meta->cells[r][9], kEmpty);
        EXPECT_EQ(meta->cells[r][10], kEmpty);
    }
    EXPECT_EQ(meta->cells[2][0], kEmpty);
}

TEST(LevelLoadLookup, SameLevelAnswersTheSameRecordAndMissingLevelsAnswerNull) {
    Level l = level(4, {"1"});
    l.difficulty = 2;
    l.difficultyStars = 1;
    LevelLoad load;
    load.loadData(bytes(file(TableForm::OrvVer, 3, {l, l})));
    const LevelMeta* first = load.getLevelMeta(1);
    ASSERT_NE(first, nullptr);
    // Asking again must give the same pointer, so callers may hold on to it; the identical level 2
    // still has a record of its own.
    EXPECT_EQ(load.getLevelMeta(1), first);
    EXPECT_NE(load.getLevelMeta(2), first);
    // Numbers start at 1, so 0 is as missing as 3. INT_MIN is there because subtracting 1 from it
    // to get an index would overflow.
    for (int missing : {0, 3, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(load.getLevelMeta(missing), nullptr) << missing;
        EXPECT_EQ(load.getLevelDiff(missing), 0) << missing;
        EXPECT_EQ(load.getLevelDiffStars(missing), 0) << missing;
    }
    EXPECT_EQ(load.getLevelDiff(2), 2);
    EXPECT_EQ(load.getLevelDiffStars(2), 1);
}

TEST(LevelLoadLookup, FileWithoutTableStillIndexesItsLevels) {
    LevelLoad load;
    load.loadData(bytes(file(TableForm::None, 0, {level(4, {"k1 k2"}), level(0, {"1"})})));
    EXPECT_TRUE(load.propertyTable.empty());
    ASSERT_EQ(load.getLevelCount(), 2);
    // Without a table the keys resolve to nothing, yet the record is kept. The inline word in
    // level 2 needs no table and reads normally.
    EXPECT_EQ(load.getLevelMeta(1)->cells[0][0], kEmpty);
    EXPECT_EQ(load.getLevelMeta(2)->cells[0][0], tile("1"));
}

}  // namespace
