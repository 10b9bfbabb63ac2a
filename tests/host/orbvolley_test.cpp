// The host program as a user runs it: launch, the preload's steps, the cover, and player data kept in
// the writable directory from one run to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/process.h"
#include "testing/temp_roots.h"

namespace {

struct Output {
    std::vector<std::string> lines;
    int status = -1;

    bool has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    bool hasPrefix(const std::string& prefix) const {
        for (const std::string& l : lines) {
            if (l.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    std::string text() const {
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }
};

Output orbvolley(const std::vector<std::string>& args) {
    auto child = engine::test::spawnChild(ORBVOLLEY_PROGRAM, args);
    Output out;
    if (!child) return out;
    std::string line;
    while (child->readLine(line, 120000))
        out.lines.push_back(line);
    out.status = child->wait();
    return out;
}

TEST(Orbvolley, LaunchesWalksThePreloadAndReachesTheCover) {
    engine::test::TempRoots roots;
    const Output out = orbvolley({"--frames", "60", "--writable", roots.writableDir()});
    ASSERT_EQ(out.status, 0) << out.text();
    EXPECT_TRUE(out.has("frame 0: screen: 720x1280 px, ratio 1.777778, resolution type 0, width fit"))
        << out.text();
    EXPECT_TRUE(out.has("frame 0: scene orv::PreloadScene")) << out.text();
    EXPECT_TRUE(out.hasPrefix("frame 31: preload step 0: ")) << out.text();
    EXPECT_TRUE(out.hasPrefix("frame 41: preload step 10: ")) << out.text();
    EXPECT_TRUE(out.has("frame 43: preload step 12: cover scene")) << out.text();
    EXPECT_TRUE(out.has("frame 43: scene orv::CoverScene, main form \"cover\"")) << out.text();
    EXPECT_TRUE(out.has("frames: 60 (1.000 s of frame time)")) << out.text();
    EXPECT_TRUE(out.has("preload: 13 of 13 steps")) << out.text();
    EXPECT_TRUE(out.has("scene: orv::CoverScene, main form \"cover\"")) << out.text();
}

TEST(Orbvolley, PlayerDataOfOneRunIsReadInTheNext) {
    engine::test::TempRoots roots;
    const std::vector<std::string> args = {"--frames", "50", "--quiet", "--writable", roots.writableDir()};
    const Output first = orbvolley(args);
    ASSERT_EQ(first.status, 0) << first.text();
    EXPECT_TRUE(first.hasPrefix("player: launch 1, top level 1, ")) << first.text();
    EXPECT_FALSE(first.hasPrefix("frame ")) << first.text();  // quiet: the report only

    const Output second = orbvolley(args);
    ASSERT_EQ(second.status, 0) << second.text();
    EXPECT_TRUE(second.hasPrefix("player: launch 2, top level 1, ")) << second.text();
    // The first play day was written by the first run and read back.
    auto day = [](const Output& o) {
        for (const std::string& l : o.lines) {
            const size_t at = l.find("first play day ");
            if (at != std::string::npos) return l.substr(at);
        }
        return std::string();
    };
    EXPECT_FALSE(day(first).empty());
    EXPECT_EQ(day(first), day(second));
}

TEST(Orbvolley, ATallerScreenFitsTheDesignHeight) {
    engine::test::TempRoots roots;
    const Output out =
        orbvolley({"--frames", "1", "--frame", "1600x2560", "--writable", roots.writableDir()});
    ASSERT_EQ(out.status, 0) << out.text();
    EXPECT_TRUE(out.has("frame 0: screen: 1600x2560 px, ratio 1.600000, resolution type 1, height fit"))
        << out.text();
}

TEST(Orbvolley, MissingDataIsReportedAndTheRunGoesOn) {
    engine::test::TempRoots roots;
    const Output out =
        orbvolley({"--frames", "45", "--resources", roots.resourceDir(), "--writable", roots.writableDir()});
    ASSERT_EQ(out.status, 0) << out.text();
    EXPECT_TRUE(out.hasPrefix("frame 0: warning [main] StartupConfig: startupConfig.json is missing"))
        << out.text();
    EXPECT_TRUE(out.has("frame 32: warning [main] Preload: the data file \"gamedata.bin\" is missing"))
        << out.text();
    EXPECT_TRUE(out.has("preload: 13 of 13 steps")) << out.text();
    EXPECT_TRUE(out.hasPrefix("scene: orv::CoverScene")) << out.text();
}

}  // namespace
