/*
 * Follows a temporary root through its scope: inside it, the process-wide file and settings
 * singletons work in fresh directories; on leaving it, the directories are gone and the earlier
 * paths are back. A second scope shows that no setting carries over.
 */
#include "testing/temp_roots.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/files.h"
#include "engine/services/settings.h"

namespace {

TEST(TempRootsTest, PointsFilesAndSettingsAtFreshDirectoriesAndCleansUp) {
    engine::Files& files = engine::Files::instance();
    const std::vector<std::string> pathsBefore = files.searchPaths();
    const std::string writableBefore = files.writableDir();
    std::string base;
    {
        engine::test::TempRoots roots;
        base = roots.base();
        EXPECT_NE(base.find("TempRootsTest.PointsFiles"), std::string::npos);
        EXPECT_EQ(files.searchPaths(), std::vector<std::string>{roots.resourceDir()});
        EXPECT_EQ(files.writableDir(), roots.writableDir());
        // The explicit length 3 keeps the zero byte; built from the literal alone, the string
        // would end after "x" and the round trip would prove less.
        EXPECT_EQ(roots.writeResource("dir/a.txt", std::string("x\0y", 3)), roots.resourcePath("dir/a.txt"));
        EXPECT_EQ(files.readText("dir/a.txt"), std::string("x\0y", 3));
        engine::Settings::instance().setInt("k", 1);
        EXPECT_TRUE(std::filesystem::exists(roots.writablePath("settings.sqlite")));
    }
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_EQ(files.searchPaths(), pathsBefore);
    EXPECT_EQ(files.writableDir(), writableBefore);
    {
        engine::test::TempRoots again;
        EXPECT_NE(again.base(), base);
        EXPECT_FALSE(engine::Settings::instance().has("k"));  // a new store for a new test
    }
}

}  // namespace
