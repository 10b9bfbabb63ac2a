// What the host program counts and prints of the app's log, and the clock a play run gets.
#include <gtest/gtest.h>

#include <sstream>

#include "app_run.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "host_session.h"
#include "testing/temp_roots.h"

namespace orv::host {
namespace {

// The counts and the printed lines are read only after flush(). The first argument is the stream
// the lines go to, and the second, false here, leaves the run unmuted.
TEST(AppRunTest, CountsWarningsAndErrorsAndPrintsThemAsTheyCome) {
    std::ostringstream out;
    {
        AppRun run(out, false);
        engine::log::info("not shown");
        engine::log::warn("a warning %d", 1);
        engine::log::error("an error %d", 2);
        run.flush();
        EXPECT_EQ(run.warnings(), 2);  // an error is a warning too
        EXPECT_EQ(run.errors(), 1);
    }
    const std::string text = out.str();
    // Info lines are neither printed nor counted. The printed lines carry frame 0 because no frame
    // is stepped in this test.
    EXPECT_EQ(text.find("not shown"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 0: warning [main] a warning 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 0: error [main] an error 2\n"), std::string::npos) << text;
}

TEST(AppRunTest, AQuietRunPrintsNoNotes) {
    std::ostringstream out;
    // With true, neither the note nor the error line reaches the stream, yet the error still
    // counts.
    AppRun run(out, true);
    engine::log::error("an error");
    run.note("a note");
    run.flush();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run.errors(), 1);
}

TEST(HostSessionTest, ASeededPlayStartsAtAFixedInstantAndMovesWithTheFrames) {
    engine::test::TempRoots roots;
    HostOptions options;
    options.command = HostOptions::Command::Play;
    options.seed = 3;
    options.writable = roots.writableDir();
    options.resources = roots.resourceDir();
    HostSession session(options);
    EXPECT_EQ(engine::clock().unixSeconds(), HostSession::kSeededStart);
    session.run(120);
    // 120 frames move the clock by 2 seconds, so a seeded play gets 60 frames to the second
    // whatever the real time taken.
    EXPECT_EQ(engine::clock().unixSeconds(), HostSession::kSeededStart + 2);
}

}  // namespace
}  // namespace orv::host
