#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "host_session.h"
#include "testing/temp_roots.h"

namespace orv::host {
namespace {

TEST(HostSessionTest, RunsTheFramesAndStopsWhenTheLoopStops) {
    engine::test::TempRoots roots;
    HostOptions options;
    options.writable = roots.writableDir();
    options.resources = roots.resourceDir();
    HostSession session(options);
    EXPECT_EQ(session.writableDir(), roots.writableDir());
    EXPECT_EQ(session.resourceRoot(), roots.resourceDir());
    EXPECT_EQ(session.run(5), 5);
    session.context().loop().stop();
    EXPECT_EQ(session.run(5), 0);
    EXPECT_EQ(session.context().loop().frameIndex(), 5u);
}

TEST(HostSessionTest, WithoutAWritableDirectoryEachRunGetsAFreshOne) {
    const std::string a = makeFreshWritableDir();
    const std::string b = makeFreshWritableDir();
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    std::error_code ignored;
    for (const std::string& dir : {a, b})
        if (!dir.empty()) std::filesystem::remove(dir, ignored);
}

}  // namespace
}  // namespace orv::host
