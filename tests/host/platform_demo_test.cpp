/*
 * Steps a small demo scene frame by frame in the engine's test harness, then compares its
 * counters, its log and its closing report with fixed values. The demo is told of each frame after
 * it has been stepped, and writes what happened to the stream it is given. A further test runs a
 * host session until its loop is stopped.
 */
#include <sstream>

#include "host_session.h"
#include "platform_demo.h"
#include "testing/harness.h"

namespace orv::host {
namespace {

class Demo : public engine::test::EngineTest {};

TEST_F(Demo, StepsTheSceneAndReportsNodeStates) {
    PlatformDemo demo;
    demo.start(context());
    std::ostringstream log;
    // The first tick is logged at frame 60, and 200 frames give three, which fits ticks at 60, 120
    // and 180.
    for (int i = 0; i < 200; ++i) {
        frames().step();
        demo.afterFrame(frames().frame(), log, false);
    }
    EXPECT_EQ(demo.ticks(), 3);
    EXPECT_EQ(demo.popped(), 3);
    EXPECT_NE(log.str().find("frame 60: tick 1"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("frame 30: banner shown"), std::string::npos) << log.str();
    const engine::Node* board = context().scenes().running()->childByName("board");
    // An ASSERT, since the next line dereferences the node.
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->childCount(), 15u);
    std::ostringstream report;
    demo.report(context(), report);
    EXPECT_NE(report.str().find("frames: 200"), std::string::npos);
    EXPECT_NE(report.str().find("shooter pos=(360.0, 160.0)"), std::string::npos) << report.str();
}

TEST(HostSessionTest, RunsTheFramesAndStopsWhenTheLoopStops) {
    engine::test::TempRoots roots;
    HostOptions options;
    options.writable = roots.writableDir();
    options.resources = roots.resourceDir();
    HostSession session(options);
    EXPECT_EQ(session.writableDir(), roots.writableDir());
    EXPECT_EQ(session.run(5), 5);
    session.context().loop().stop();
    // A stopped loop yields 0 frames, so the index remains 5.
    EXPECT_EQ(session.run(5), 0);
    EXPECT_EQ(session.context().loop().frameIndex(), 5u);
}

}  // namespace
}  // namespace orv::host
