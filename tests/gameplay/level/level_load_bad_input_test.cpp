// Truncated, oversized and otherwise corrupt level files: whole records survive, nothing else does.
#include "gameplay/level/LevelLoad.h"

#include <gtest/gtest.h>

#include "level_fixtures.h"
#include "testing/log_capture.h"

using namespace levelfixture;

namespace {

// Overwrites four bytes in place, low byte first. The caller must make sure that at + 3 lies
// inside the vector.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Every cut of a file keeps exactly the records that end at or before the cut, each one whole.
void expectEveryCutKeepsWholeRecords(const std::vector<uint8_t>& full) {
    // The uncut file serves as the reference, so this relies on the loader reading intact files
    // correctly.
    LevelLoad reference;
    reference.loadData(full);
    int count = reference.getLevelCount();
    ASSERT_GT(count, 0);
    std::vector<uint64_t> ends;
    for (int i = 0; i < count; ++i) {
        // A record ends where the next one starts, and the last one at the end of the file.
        // levelIndex counts from 0, while getLevelMeta() counts from 1.
        ends.push_back(i + 1 < count ? reference.levelIndex.at(i + 1) : full.size());
    }

    for (size_t cut = 0; cut < full.size(); ++cut) {
        LevelLoad load;
        load.loadData(std::vector<uint8_t>(full.begin(), full.begin() + cut));
        int whole = 0;
        // The ends rise, so counting stops at the first one past the cut. With ends at 100 and
        // 180, a cut at 179 leaves one whole record. A cut inside the table or the level count
        // leaves none.
        while (whole < count && ends[whole] <= cut)
            ++whole;
        ASSERT_EQ(load.getLevelCount(), whole) << "cut at " << cut;
        for (int n = 1; n <= whole; ++n) {
            const LevelMeta* meta = load.getLevelMeta(n);
            ASSERT_NE(meta, nullptr) << "cut at " << cut << ", level " << n;
            EXPECT_EQ(meta->cells, reference.getLevelMeta(n)->cells) << "cut at " << cut;
            EXPECT_EQ(meta->presetBalls, reference.getLevelMeta(n)->presetBalls);
        }
        // The record the cut went through must be missing altogether, with neither cells nor
        // difficulty.
        EXPECT_EQ(load.getLevelMeta(whole + 1), nullptr);
        EXPECT_EQ(load.getLevelDiff(whole + 1), 0);
    }
}

// The two files together cover formats 0 to 4, so cuts fall inside inline words, key bytes, keyed
// grids and both kinds of preset list.
TEST(LevelLoadBadInput, EveryTruncationKeepsOnlyWholeRecords) {
    Level inlineLevel = level(1, {"1 2+ice w35 . 3", "k1"});
    inlineLevel.difficulty = 1;
    Level counted = level(4, {"1 2", "3"});
    counted.presetBalls = {1, 2};
    expectEveryCutKeepsWholeRecords(
        bytes(file(TableForm::OrvBin, 0, {level(0, {"1 1 2"}), inlineLevel, counted})));
    expectEveryCutKeepsWholeRecords(
        bytes(file(TableForm::OrvVer, 3, {counted, level(2, {"4 5"}), level(3, {"6"})})));
}

TEST(LevelLoadBadInput, TruncatedTableKeepsItsWholeEntriesAndNoLevels) {
    LevelFile f = file(TableForm::OrvVer, 3, {level(4, {"k0"})});
    f.tableWords = std::vector<uint64_t>{1, 2, 3};
    std::vector<uint8_t> full = bytes(f);
    // Tag, version and table count take 12 bytes, and the words of this version take 8 each. The
    // cut at 33 bytes leaves two whole words and five bytes of the third.
    size_t tableStart = 6 + 2 + 4;
    std::vector<uint8_t> cut(full.begin(), full.begin() + tableStart + 2 * 8 + 5);

    // Has to exist before loadData(), as the warning is logged during the load.
    engine::test::LogCapture logs;
    LevelLoad load;
    load.loadData(cut, "cut.bin");
    EXPECT_EQ(load.propertyTable.size(), 2u);
    EXPECT_EQ(load.getLevelCount(), 0);
    EXPECT_TRUE(logs.contains("cut.bin: property table runs past the end"));
}

TEST(LevelLoadBadInput, CountsLargerThanTheDataStopAtTheEnd) {
    // A level count far above the records present.
    std::vector<uint8_t> levels = bytes(file(TableForm::OrvBin, 0, {level(4, {"1"}), level(4, {"2"})}));
    // The table words of this form are 4 bytes wide, so the level count sits at offset 18.
    size_t countAt = 6 + 4 + 4 * 2;  // tag, table count, two table words
    putU32(levels, countAt, 0xFFFFFFFF);
    LevelLoad many;
    many.loadData(levels);
    EXPECT_EQ(many.getLevelCount(), 2);
    EXPECT_NE(many.getLevelMeta(2), nullptr);

    // A table count far above the words present.
    LevelFile f = file(TableForm::OrvBin, 0, {});
    f.tableWords = std::vector<uint64_t>{1, 2};
    std::vector<uint8_t> table = bytes(f);
    // This form has no version field, so the table count follows the six-byte tag directly.
    putU32(table, 6, 0xFFFFFFFF);
    LevelLoad wide;
    wide.loadData(table);
    EXPECT_EQ(wide.propertyTable.size(), 3u);  // the level count's four bytes read as a third word
    EXPECT_EQ(wide.getLevelCount(), 0);
}

// The oversized level sits between two good ones. Its grid is refused, but its length must still
// be worked out correctly, or level 3 would be read from the wrong place.
TEST(LevelLoadBadInput, OversizedGridsReadAsAbsentButKeepTheirDifficultyAndLaterLevelsTheirNumbers) {
    struct Case {
        const char* name;
        Level level;
        bool accepted;
    };
    Level rows100 = level(4, std::vector<std::string>(100, "1"));
    Level rows101 = level(4, std::vector<std::string>(101, "1"));
    Level cols12 = level(4, {"1 1 1 1 1 1 1 1 1 1 1 1"});
    cols12.columns = 12;
    Level inline1100 = level(0, {"1"});
    // 1100 cells are exactly 100 rows of 11. One cell more rounds up to a 101st row, which is over
    // the limit.
    inline1100.cellCount = 1100;
    Level inline1101 = level(0, {"1"});
    inline1101.cellCount = 1101;
    const Case cases[] = {
        {"100 keyed rows", rows100, true},
        {"101 keyed rows", rows101, false},
        {"12 columns", cols12, false},
        {"1100 inline cells", inline1100, true},
        {"1101 inline cells", inline1101, false},
    };
    for (const Case& c : cases) {
        Level oversized = c.level;
        oversized.difficulty = 3;
        oversized.difficultyStars = 2;
        // Its difficulty differs from the oversized level's, so a mix-up of the two records would
        // show.
        Level after = level(4, {"5"});
        after.difficulty = 1;
        engine::test::LogCapture logs;
        LevelLoad load;
        load.loadData(bytes(file(TableForm::OrvVer, 3, {level(4, {"4"}), oversized, after})), "big.bin");
        ASSERT_EQ(load.getLevelCount(), 3) << c.name;
        EXPECT_EQ(load.getLevelMeta(2) != nullptr, c.accepted) << c.name;
        EXPECT_EQ(load.getLevelDiff(2), 3) << c.name;
        EXPECT_EQ(load.getLevelDiffStars(2), 2) << c.name;
        // The warning must appear for the refused grids and stay away for the accepted ones.
        EXPECT_EQ(logs.contains("big.bin: level 2 has a grid over 100 x 11"), !c.accepted) << c.name;
        ASSERT_NE(load.getLevelMeta(3), nullptr) << c.name;
        EXPECT_EQ(load.getLevelMeta(3)->cells[0][0], tile("5")) << c.name;
        EXPECT_EQ(load.getLevelDiff(3), 1) << c.name;
    }
}

TEST(LevelLoadBadInput, TableEntriesPastTheLastKeyDoNotWrapOntoLowKeys) {
    LevelFile f = file(TableForm::OrvBin, 0, {});
    // Keys of this form start at 1, so 65535 words use up keys 1 to 65535 and one word is left
    // over. Its value is not zero and key 0 is checked, so a wrapped key would be noticed.
    f.tableWords = std::vector<uint64_t>(65536, 0);
    f.tableWords->back() = 0x05;  // would take key 65536, which wraps to 0
    LevelLoad load;
    load.loadData(bytes(f));
    EXPECT_EQ(load.propertyTable.size(), 65535u);
    EXPECT_EQ(load.propertyTable.count(0), 0u);
}

TEST(LevelLoadBadInput, EmptyAndTinyDataGiveNoLevels) {
    // Sizes below, at and just above the length of a six-byte tag; the repeated byte spells no
    // tag.
    for (size_t size : {0, 3, 6, 9}) {
        LevelLoad load;
        load.loadData(std::vector<uint8_t>(size, 0x41));
        EXPECT_EQ(load.getLevelCount(), 0) << size;
        EXPECT_TRUE(load.propertyTable.empty()) << size;
        EXPECT_EQ(load.getLevelMeta(1), nullptr) << size;
    }
}

TEST(LevelLoadBadInput, ReloadKeepsRecordsHandedOutBefore) {
    LevelLoad load;
    load.loadData(bytes(file(TableForm::OrvVer, 3, {level(4, {"1"})})));
    const LevelMeta* before = load.getLevelMeta(1);
    ASSERT_NE(before, nullptr);
    // A second load on the same object replaces what lookups answer, but a pointer handed out
    // earlier must go on showing the old level.
    load.loadData(bytes(file(TableForm::OrvVer, 3, {level(4, {"2"})})));
    EXPECT_EQ(before->cells[0][0], tile("1"));  // still readable (ASan would flag a freed record)
    EXPECT_EQ(load.getLevelMeta(1)->cells[0][0], tile("2"));
}

}  // namespace
