/*
 * Checks how the level manager loads two level files into separate sets and answers queries by
 * level number and set type. Before each test the fixture drops the singleton and writes three
 * small files whose levels carry a mark of their own, so an answer shows which file it came from.
 * Each test then fetches a new instance, loads a pair of paths and queries it; levels count from
 * 1, type 0 is the first path's set and type 1 the second's.
 */
#include "gameplay/level/LevelManager.h"

#include <gtest/gtest.h>

#include "level_fixtures.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

using namespace levelfixture;

namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelManager::destroyInstance();
        writeSet("normal_stage.bin", 3, 1);
        writeSet("hard_stage.bin", 2, 2);
        writeSet("chanllenge_stage.bin", 4, 3);
    }
    void TearDown() override { LevelManager::destroyInstance(); }

    // A set of count levels whose difficulty bytes are the file's mark.
    void writeSet(const std::string& name, int count, uint8_t mark) {
        // The mark also becomes the tile text, and the stars are mark + 10: the challenge file,
        // mark 3, gives difficulty 3, stars 13 and tile "3".
        std::vector<Level> levels;
        for (int i = 0; i < count; ++i) {
            Level l = level(4, {std::to_string(mark)});
            l.difficulty = mark;
            l.difficultyStars = static_cast<uint8_t>(mark + 10);
            levels.push_back(l);
        }
        roots_.writeResource(name, bytes(file(TableForm::OrvVer, 3, levels)));
    }

    // Outlives TearDown, so the manager is destroyed before the files' roots go.
    engine::test::TempRoots roots_;
};

TEST_F(LevelManagerTest, AnswersEachSetFromItsOwnFile) {
    LevelManager* levels = LevelManager::getInstance();
    levels->load("normal_stage.bin", "chanllenge_stage.bin");
    EXPECT_FALSE(levels->isHardStage());
    EXPECT_EQ(levels->getLevelCount(LEVEL_TYPE_NORMAL), 3);
    EXPECT_EQ(levels->getLevelCount(LEVEL_TYPE_CHALLENGE), 4);
    EXPECT_EQ(levels->getLevelDiff(2, 0), 1);
    EXPECT_EQ(levels->getLevelDiff(4, 1), 3);  // level 4 exists only in the challenge file
    EXPECT_EQ(levels->getLevelDiffStars(4, 1), 13);
    // The normal set ends at level 3, so level 4 gives 0 there instead of falling through to the
    // challenge set.
    EXPECT_EQ(levels->getLevelDiff(4, 0), 0);
    ASSERT_NE(levels->getLevelMeta(1, 1), nullptr);
    EXPECT_EQ(levels->getLevelMeta(1, 1)->cells[0][0], tile("3"));
    EXPECT_EQ(levels->getLevelMeta(1, 0)->cells[0][0], tile("1"));
    EXPECT_EQ(levels->getLevelMeta(1, 0), levels->getLevelMeta(1, 0));
}

TEST_F(LevelManagerTest, OtherSetTypesAnswerNothing) {
    LevelManager* levels = LevelManager::getInstance();
    levels->load("normal_stage.bin", "chanllenge_stage.bin");
    for (int type : {2, -1, 100}) {
        EXPECT_EQ(levels->getLevelMeta(1, type), nullptr) << type;
        EXPECT_EQ(levels->getLevelDiff(1, type), 0) << type;
        EXPECT_EQ(levels->getLevelDiffStars(1, type), 0) << type;
        EXPECT_EQ(levels->getLevelCount(type), 0) << type;
    }
    EXPECT_EQ(levels->getLevelMeta(5, 2), nullptr);
}

TEST_F(LevelManagerTest, HardSetFlagFollowsTheNormalPathAndEmptyPathsChangeNothing) {
    LevelManager* levels = LevelManager::getInstance();
    EXPECT_FALSE(levels->isHardStage());
    levels->load("hard_stage.bin", "");
    EXPECT_TRUE(levels->isHardStage());
    EXPECT_EQ(levels->getLevelCount(0), 2);
    EXPECT_EQ(levels->getLevelCount(1), 0);

    levels->load("", "chanllenge_stage.bin");
    // Bringing in the challenge set leaves the flag and the two hard levels as they were.
    EXPECT_TRUE(levels->isHardStage());
    EXPECT_EQ(levels->getLevelCount(0), 2);
    EXPECT_EQ(levels->getLevelCount(1), 4);

    // Set 0 is replaced, not extended: its count goes from 2 to 3, and the flag drops.
    levels->load("normal_stage.bin", "");
    EXPECT_FALSE(levels->isHardStage());
    EXPECT_EQ(levels->getLevelCount(0), 3);
}

TEST_F(LevelManagerTest, MissingFileIsAnEmptySet) {
    engine::test::LogCapture logs;
    LevelManager* levels = LevelManager::getInstance();
    levels->load("no_such_stage.bin", "chanllenge_stage.bin");
    // The flag is true though no level was loaded, so it says nothing about whether set 0 has
    // data.
    EXPECT_TRUE(levels->isHardStage());
    EXPECT_EQ(levels->getLevelCount(0), 0);
    EXPECT_EQ(levels->getLevelMeta(1, 0), nullptr);
    EXPECT_EQ(levels->getLevelCount(1), 4);
    EXPECT_TRUE(logs.contains("level file no_such_stage.bin is missing or empty"));
}

}  // namespace
