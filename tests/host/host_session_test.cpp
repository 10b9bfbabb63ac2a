/*
 * Checks the session that hosts a run: how many frames it steps, which directories it uses and
 * what becomes of them afterwards. A session takes its directories from the options, or makes a
 * fresh writable one when none is given, and its destructor decides whether that one stays. The
 * check of a resource root is tested apart from any session, against real directories and the
 * sample data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host_session.h"
#include "testing/temp_roots.h"

namespace orv::host {
namespace {

TEST(HostSessionTest, RunsTheFramesAndStopsWhenTheLoopStops) {
    // Declared before the session, so the directories outlive it.
    engine::test::TempRoots roots;
    HostOptions options;
    options.writable = roots.writableDir();
    options.resources = roots.resourceDir();
    HostSession session(options);
    EXPECT_EQ(session.writableDir(), roots.writableDir());
    EXPECT_EQ(session.resourceRoot(), roots.resourceDir());
    EXPECT_EQ(session.run(5), 5);
    session.context().loop().stop();
    // Once the loop is stopped, run() steps nothing and returns 0, and the frame index stays at
    // the 5 frames already done.
    EXPECT_EQ(session.run(5), 0);
    EXPECT_EQ(session.context().loop().frameIndex(), 5u);
}

TEST(HostSessionTest, WithoutAWritableDirectoryEachRunGetsAFreshOne) {
    const std::string a = makeFreshWritableDir();
    const std::string b = makeFreshWritableDir();
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    // The error_code overload reports a failed removal here instead of throwing, so cleanup cannot
    // fail the test.
    std::error_code ignored;
    for (const std::string& dir : {a, b})
        if (!dir.empty()) std::filesystem::remove(dir, ignored);
}

TEST(HostSessionTest, AResourceRootMustHoldADataSet) {
    engine::test::TempRoots roots;
    const std::string file = roots.writeResource("plain.txt", "text");
    struct Case {
        std::string dir;
        std::string error;  // "" for a data set
    };
    const std::string base = roots.resourceDir();
    const std::vector<Case> cases = {
        {base + "/nowhere", "--resources " + base + "/nowhere does not exist"},
        {file, "--resources " + file + " is not a directory"},
        {base,
         "--resources " + base + " holds no data set (no UI/uiform.bin, UI/uicontrol.bin, gamedata.bin)"},
        {ORV_SAMPLE_DATA_DIR, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty expected error doubles as the expected verdict: a root is accepted exactly when
        // no message is due.
        EXPECT_EQ(checkResourceRoot(c.dir, error), c.error.empty()) << c.dir;
        EXPECT_EQ(error, c.error);
    }
    // Files split into pieces count by their companions.
    for (const char* name : {"UI/uiform.bin.meta", "UI/uicontrol.bin", "gamedata.bin"})
        roots.writeResource(name, "x");
    // The base directory refused above now passes: uiform.bin is present only through its .meta
    // companion, the other two under their own names.
    std::string error;
    EXPECT_TRUE(checkResourceRoot(base, error)) << error;
}

TEST(HostSessionTest, AFreshWritableDirectoryGoesAtTheEndUnlessKept) {
    for (const bool keep : {false, true}) {
        HostOptions options;
        options.keepWritable = keep;
        // Kept outside the inner scope because the directory is examined after the session's
        // destructor has run.
        std::string dir;
        {
            HostSession session(options);
            dir = session.writableDir();
            ASSERT_FALSE(dir.empty());
            session.run(2);
            // With a file inside, the directory goes only if the session removes its contents too.
            engine::test::TempRoots::writeFile(dir + "/note", "left by the run");
        }
        EXPECT_EQ(std::filesystem::exists(dir), keep) << dir;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace
}  // namespace orv::host
