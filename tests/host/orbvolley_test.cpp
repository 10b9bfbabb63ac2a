// The host program as a user runs it: launch, the preload's steps, the cover, and player data kept in
// the writable directory from one run to the next.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A data set that lacks files: each missing file is named and the run goes on.
TEST(Orbvolley, MissingDataIsReportedAndTheRunGoesOn) {
    engine::test::TempRoots roots;
    for (const char* name : {"UI/uiform.bin", "UI/uicontrol.bin", "gamedata.bin"}) {
        roots.writeResource(name,
                            engine::test::TempRoots::readFile(std::string(ORV_SAMPLE_DATA_DIR) + "/" + name));
    }
    const Output out =
        orbvolley({"--frames", "45", "--resources", roots.resourceDir(), "--writable", roots.writableDir()});
    ASSERT_EQ(out.status, 0) << out.text();
    EXPECT_TRUE(out.hasPrefix("frame 0: warning [main] StartupConfig: startupConfig.json is missing"))
        << out.text();
    EXPECT_TRUE(out.has("frame 32: warning [main] Preload: the data file \"teachData.bin\" is missing"))
        << out.text();
    EXPECT_TRUE(out.has("preload: 13 of 13 steps")) << out.text();
    EXPECT_TRUE(out.hasPrefix("scene: orv::CoverScene")) << out.text();
}

// The program's exit code, -1 when it did not exit.
int exitCode(const Output& out) {
    return out.status >= 0 && WIFEXITED(out.status) ? WEXITSTATUS(out.status) : -1;
}

// The lines of a play run that tell its outcome: the progress read at the start, the level, each
// shot, the result and the progress kept.
std::vector<std::string> outcome(const Output& out) {
    std::vector<std::string> lines;
    for (const std::string& l : out.lines) {
        for (const char* prefix : {"progress", "level ", "shot ", "result: "}) {
            if (l.rfind(prefix, 0) == 0) lines.push_back(l);
        }
    }
    return lines;
}

// The first three sample levels, played one after the other by the built-in player on one writable
// directory with a fixed seed: the first run goes from the cover straight into level 1 (a new
// player), the later ones through the level map and the pre-level form; each run starts from the
// progress the one before kept. Levels 4 to 7 follow, then replays of finished levels.
TEST(OrbvolleyPlay, PlaysTheFirstLevelsAndEachRunStartsFromTheProgressKept) {
    engine::test::TempRoots roots;
    struct Run {
        int level;
        std::vector<std::string> lines;
    };
    const Run runs[] = {
        {1,
         {"progress at start: top level 1, stars 0, coins 100",
          "level 1: 10 shots, 2 rows, stars at 500 1500 3000",
          "shot 1: blue ball, angle 270.0, lands at 2,5, burst 22, fallen 0, score 500, shots left 9",
          "result: level 1 won with 3 stars, score 3200, 9 shots left",
          "progress: top level 2, stars 3, coins 100"}},
        {2,
         {"progress at start: top level 2, stars 3, coins 100",
          "level 2: 12 shots, 3 rows, stars at 800 2000 3500",
          "shot 1: red ball, angle 270.0, lands at 3,5, burst 18, fallen 0, score 360, shots left 11",
          "shot 2: blue ball, angle 270.0, lands at 0,5, burst 16, fallen 0, score 800, shots left 10",
          "result: level 2 won with 3 stars, score 3800, 10 shots left",
          "progress: top level 3, stars 6, coins 100"}},
        {3,
         {"progress at start: top level 3, stars 6, coins 100",
          "level 3: 15 shots, 3 rows, stars at 1000 2500 4000",
          "shot 1: green ball, angle 262.0, lands at 3,3, burst 12, fallen 0, score 240, shots left 14",
          "shot 2: yellow ball, angle 270.0, lands at 3,5, burst 10, fallen 0, score 440, shots left 13",
          "shot 3: sky blue ball, angle 271.5, lands at 0,6, burst 13, fallen 0, score 1000, shots left 12",
          "result: level 3 won with 3 stars, score 4600, 12 shots left",
          "progress: top level 4, stars 9, coins 100"}},
    };
    for (const Run& run : runs) {
        const Output out = orbvolley(
            {"play", "--level", std::to_string(run.level), "--seed", "1", "--writable", roots.writableDir()});
        ASSERT_EQ(out.status, 0) << out.text();
        EXPECT_EQ(outcome(out), run.lines) << out.text();
        EXPECT_TRUE(out.has("errors: 0")) << out.text();
        if (run.level == 1) {
            EXPECT_TRUE(out.has("frame 174: scene orv::GameScene, main form \"battleui\"")) << out.text();
        } else {
            // The taps of a player: the level's button on the map, then the pre-level form's start.
            EXPECT_TRUE(out.hasPrefix("frame ") &&
                        out.text().find(": tap level " + std::to_string(run.level) + " on the map\n") !=
                            std::string::npos)
                << out.text();
            EXPECT_NE(out.text().find(": tap standby/bt5 (start)\n"), std::string::npos) << out.text();
        }
    }

    // Levels 4 to 6 are won too; level 7 has too many colours for its three shots: the player gives up
    // on the continue offer, leaves from the retry form for the map, and the progress stays.
    for (int level = 4; level <= 6; ++level) {
        const Output out = orbvolley(
            {"play", "--level", std::to_string(level), "--seed", "1", "--writable", roots.writableDir()});
        ASSERT_EQ(out.status, 0) << out.text();
        EXPECT_TRUE(out.hasPrefix("result: level " + std::to_string(level) + " won")) << out.text();
    }
    const Output lost = orbvolley({"play", "--level", "7", "--seed", "1", "--writable", roots.writableDir()});
    ASSERT_EQ(lost.status, 0) << lost.text();
    EXPECT_TRUE(lost.hasPrefix("result: level 7 lost, score ")) << lost.text();
    const std::string text = lost.text();
    const size_t giveUp = text.find(": tap more5/bt2 (give up)\n");
    const size_t leave = text.find(": tap retry/bt2 (exit)\n");
    EXPECT_NE(giveUp, std::string::npos) << text;
    EXPECT_NE(leave, std::string::npos) << text;
    EXPECT_LT(giveUp, leave) << text;
    EXPECT_TRUE(lost.has("scene: orv::TempMainScene, main form \"map_a\"")) << text;
    const std::vector<std::string> lines = outcome(lost);
    ASSERT_GE(lines.size(), 2u);
    const std::string before = "progress at start: ", after = "progress: ";
    ASSERT_EQ(lines.front().rfind(before + "top level 7,", 0), 0u) << text;
    ASSERT_EQ(lines.back().rfind(after, 0), 0u) << text;
    EXPECT_EQ(lines.front().substr(before.size()), lines.back().substr(after.size())) << text;
    EXPECT_TRUE(lost.has("errors: 0")) << text;

    // Finished levels replay from the map: a teaching level, whose button is in view as the map's scene
    // fades in, and a plain one further up the map. The top level stays.
    for (const int level : {1, 5}) {
        SCOPED_TRACE(level);
        const Output replay = orbvolley(
            {"play", "--level", std::to_string(level), "--seed", "7", "--writable", roots.writableDir()});
        ASSERT_EQ(replay.status, 0) << replay.text();
        EXPECT_NE(replay.text().find(": tap level " + std::to_string(level) + " on the map\n"),
                  std::string::npos)
            << replay.text();
        EXPECT_TRUE(replay.hasPrefix("result: level " + std::to_string(level) + " won")) << replay.text();
        EXPECT_TRUE(replay.hasPrefix("progress: top level 7,")) << replay.text();
        EXPECT_TRUE(replay.has("errors: 0")) << replay.text();
    }
}

TEST(OrbvolleyPlay, ALevelBeyondTheTopLevelIsRefused) {
    engine::test::TempRoots roots;
    const Output out =
        orbvolley({"play", "--level", "2", "--seed", "1", "--quiet", "--writable", roots.writableDir()});
    EXPECT_EQ(exitCode(out), 1) << out.text();
    EXPECT_TRUE(out.hasPrefix("frame ")) << out.text();  // the stop is said also in a quiet run
    EXPECT_NE(out.text().find(": stopped: level 2 is locked: a new player starts with level 1\n"),
              std::string::npos)
        << out.text();
    EXPECT_TRUE(outcome(out) ==
                std::vector<std::string>{"progress at start: top level 1, stars 0, coins 100"})
        << out.text();
}

// A resource root without a data set is refused before anything runs (the line itself: HostSessionTest).
TEST(OrbvolleyPlay, AResourceRootWithoutADataSetIsRefusedUpFront) {
    engine::test::TempRoots roots;
    const std::string file = roots.writeResource("plain.txt", "text");
    for (const std::string& dir : {roots.resourceDir() + "/nowhere", file, roots.resourceDir()}) {
        for (const bool play : {true, false}) {
            std::vector<std::string> args = {"--resources", dir, "--writable", roots.writableDir()};
            if (play) args.insert(args.begin(), {"play", "--level", "1"});
            const Output out = orbvolley(args);
            EXPECT_EQ(exitCode(out), 2) << dir << "\n" << out.text();
            EXPECT_TRUE(out.lines.empty()) << out.text();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(roots.writablePath("settings.sqlite")));
}

// Without --writable a run works in a fresh directory under TMPDIR and removes it when it ends.
TEST(Orbvolley, AFreshWritableDirectoryIsRemovedAtExitUnlessKept) {
    engine::test::TempRoots roots;
    const std::string tmp = roots.base() + "/tmp";
    std::filesystem::create_directories(tmp);
    const char* before = std::getenv("TMPDIR");
    const std::string previous = before ? before : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    const Output removed = orbvolley({"--frames", "50", "--quiet"});
    const size_t afterRemoved = std::distance(std::filesystem::directory_iterator(tmp), {});
    const Output kept = orbvolley({"--frames", "50", "--quiet", "--keep-writable"});
    const size_t afterKept = std::distance(std::filesystem::directory_iterator(tmp), {});
    if (before) {
        setenv("TMPDIR", previous.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    EXPECT_EQ(exitCode(removed), 0) << removed.text();
    EXPECT_EQ(afterRemoved, 0u);
    EXPECT_EQ(exitCode(kept), 0) << kept.text();
    ASSERT_EQ(afterKept, 1u);
    const auto entry = *std::filesystem::directory_iterator(tmp);
    EXPECT_EQ(entry.path().filename().string().rfind("orbvolley-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(entry.path() / "settings.sqlite"));
}

}  // namespace
