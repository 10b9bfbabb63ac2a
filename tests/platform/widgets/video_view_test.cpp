/*
 * Steps frames by hand and checks how a video view's clock, state and events follow. Playback
 * advances by 1/60 second a frame while the view is on the stage, so durations translate directly
 * into frame counts. Events are posted and delivered in a later frame step, and the listener
 * stamps them with the frame in which they arrive, not the one in which the call was made.
 */
#include "engine/widgets/video_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::VideoEvent;
using ui::VideoState;
using ui::VideoView;

class Videos : public EngineTest {
protected:
    void TearDown() override {
        // The duration table is static, so entries set by one test would otherwise change the
        // timing of the next.
        MediaDurations::clear();
        EngineTest::TearDown();
    }
    VideoView* view() {
        VideoView* v = VideoView::create();
        v->setContentSize({320, 180});
        v->addEventListener([this](VideoView*, VideoEvent e) {
            trace.push_back(std::to_string(frames().frame()) + " " + ui::videoEventName(e));
        });
        stage()->add(v);
        return v;
    }
    std::vector<std::string> trace;
};

TEST_F(Videos, ADefaultVideoCompletesInFrameSixty) {
    roots().writeResource("video/intro.mp4", "x");
    VideoView* v = view();
    v->setFileName("video/intro.mp4");
    EXPECT_DOUBLE_EQ(v->duration(), 1.0);
    v->play();
    frames().steps(59);
    EXPECT_TRUE(v->isPlaying());
    frames().step();
    EXPECT_EQ(v->state(), VideoState::Completed);
    EXPECT_EQ(trace, (std::vector<std::string>{"1 Playing", "60 Completed"}));
}

TEST_F(Videos, DurationsComeFromTheMediaTableAndPausesDoNotCount) {
    MediaDurations::set("https://cdn.example/ad.mp4", 0.5);
    VideoView* v = view();
    v->setURL("https://cdn.example/ad.mp4");
    v->play();
    frames().steps(10);
    v->pause();
    frames().steps(30);
    EXPECT_NEAR(v->currentTime(), 10 / 60.0, 1e-6);
    v->resume();
    frames().steps(20);
    EXPECT_EQ(v->state(), VideoState::Completed);
    // The pause after frame 10 is reported in frame 11 and the resume after frame 40 in frame 41.
    // Half a second is 30 frames: 10 before the pause and 20 after it end in frame 60.
    EXPECT_EQ(trace, (std::vector<std::string>{"1 Playing", "11 Paused", "41 Playing", "60 Completed"}));
}

TEST_F(Videos, SeekStopAndReplay) {
    roots().writeResource("v.mp4", "x");
    MediaDurations::set("v.mp4", 2);
    VideoView* v = view();
    v->setFileName("v.mp4");
    v->play();
    v->seekTo(1.5f);
    // From 1.5 of 2 seconds, half a second is left, which is 30 frames.
    frames().steps(30);
    EXPECT_EQ(v->state(), VideoState::Completed);
    v->seekTo(0);
    v->play();
    frames().step();
    EXPECT_TRUE(v->isPlaying());
    v->stop();
    EXPECT_DOUBLE_EQ(v->currentTime(), 0);
    frames().step();
    // 31 frames had run when stop was called, so its event arrives in frame 32, though the time
    // went back to 0 at once.
    EXPECT_EQ(trace.back(), "32 Stopped");
}

TEST_F(Videos, AMissingFilePostsAnError) {
    VideoView* v = view();
    v->setFileName("video/none.mp4");
    v->play();
    EXPECT_EQ(v->state(), VideoState::Stopped);
    EXPECT_TRUE(trace.empty());  // posted, not called at once
    frames().step();
    EXPECT_EQ(trace, (std::vector<std::string>{"1 Error"}));
    EXPECT_TRUE(logs().contains("video: no file video/none.mp4"));
}

TEST_F(Videos, NoSourceDoesNothingAndAGoneViewGetsNothing) {
    VideoView* v = view();
    v->play();
    frames().step();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(v->isPlaying());

    v->setURL("u");
    v->play();
    v->detach();  // destroyed at the end of this frame's pool drain, before the post runs
    frames().step();
    EXPECT_TRUE(trace.empty());
}

TEST_F(Videos, OffTheStageTheClockWaits) {
    VideoView* v = VideoView::create();
    // Off the stage nothing else owns the view, so this reference keeps it alive through the 90
    // frames.
    Ptr<VideoView> keep(v);
    v->setURL("u");
    v->play();
    frames().steps(90);
    EXPECT_DOUBLE_EQ(v->currentTime(), 0);
    stage()->add(v);
    // None of the waiting frames counted, so the default one second still needs its full 60 frames
    // here.
    frames().steps(60);
    EXPECT_EQ(v->state(), VideoState::Completed);
    // The draw list covers the last frame, so a completed view still draws.
    EXPECT_EQ(draws().commandsOf("video").size(), 1u);
}

}  // namespace
}  // namespace engine::test
