// The settings store under SIGKILL: a child runs a burst of sets, announcing each one that returned,
// and is killed at a table of points. Every announced set must be in the store after the reopen, the
// store must pass its check (nothing moved aside), and nothing that was never set may appear.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "crash_plan.h"
#include "engine/services/settings.h"
#include "testing/log_capture.h"
#include "testing/process.h"
#include "testing/temp_roots.h"

namespace {

struct KillPoint {
    const char* name;
    std::string line;  // the announcement after which the child is killed
};

void PrintTo(const KillPoint& point, std::ostream* os) {
    *os << point.name;
}

class SettingsCrashTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(SettingsCrashTest, AnnouncedSetsSurviveAKill) {
    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
    const std::string dir = roots.writableDir();

    std::unique_ptr<engine::test::Child> child = engine::test::spawnChild(SETTINGS_CRASH_CHILD, {dir});
    ASSERT_TRUE(child);
    const std::vector<std::string> lines = engine::test::killAt(*child, GetParam().line);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.front(), "ready");
    const bool ended = lines.back() == "end";
    if (GetParam().line != "end") {
        // The point lies well before the end, so the kill must have caught the child at work.
        EXPECT_FALSE(ended) << "the child finished before the kill";
    }

    if (GetParam().line == "begin " + std::to_string(crash_plan::kLongOp)) {
        // The long write takes far longer than the kill needs to arrive.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "done " + std::to_string(crash_plan::kLongOp)), 0)
            << "the kill came after the long write";
    }

    int announced = -1;  // index of the last finished set
    for (const std::string& line : lines) {
        if (line.rfind("done ", 0) == 0) {
            const int index = std::stoi(line.substr(5));
            EXPECT_EQ(index, announced + 1) << "announcements out of order";
            announced = index;
        }
    }

    std::unique_ptr<engine::Settings> store = engine::Settings::open(dir);
    ASSERT_FALSE(store->isInMemory());
    EXPECT_FALSE(std::filesystem::exists(dir + "/settings.sqlite.corrupt-1")) << "the store failed its check";
    EXPECT_FALSE(logs.contains("damaged")) << logs.lines().front();

    // The latest finished set of each key must hold. The set that was under way at the kill may or may
    // not have landed, but nothing else may replace it.
    std::map<std::string, crash_plan::Op> latest;
    for (int i = 0; i <= announced; ++i) {
        crash_plan::Op o = crash_plan::op(i);
        latest.insert_or_assign(o.key, o);
    }
    const int inFlight = ended ? -1 : announced + 1;
    for (int k = 0; k < crash_plan::kKeys; ++k) {
        const std::string key = "UserDefault_k" + std::to_string(k);
        auto it = latest.find(key);
        const bool inFlightKey =
            inFlight >= 0 && inFlight < crash_plan::kOps && crash_plan::op(inFlight).key == key;
        if (inFlightKey && crash_plan::holds(*store, crash_plan::op(inFlight))) continue;
        if (it == latest.end()) {
            EXPECT_FALSE(store->has(key)) << key << " was never set";
        } else {
            EXPECT_TRUE(crash_plan::holds(*store, it->second)) << key << " lost set " << it->second.index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, SettingsCrashTest,
    ::testing::Values(KillPoint{"RightAfterOpening", "ready"}, KillPoint{"AfterTheFirstSet", "done 0"},
                      KillPoint{"EarlyInTheBurst", "done 40"},
                      KillPoint{"InsideTheLongStringWrite", "begin 300"},
                      KillPoint{"RightAfterTheLongStringWrite", "done 300"},
                      KillPoint{"LateInTheBurst", "done 1200"}, KillPoint{"AfterTheEnd", "end"}),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

}  // namespace
