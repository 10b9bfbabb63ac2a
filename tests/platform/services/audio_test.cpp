// The silent audio service: ids and states, play time on the frame loop, the finished callback in
// the queue phase, volumes, media durations and the call log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/view/context.h"
#include "engine/view/frame_loop.h"
#include "testing/harness.h"

namespace {

using engine::Audio;
using engine::AudioState;
using engine::MediaDurations;
using engine::Phase;

// The files hold a single letter and no sound. Playing needs the file to exist, while its length
// comes from MediaDurations.
class AudioService : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roots().writeResource("sounds/a.mp3", "a");
        roots().writeResource("sounds/b.mp3", "b");
        roots().writeResource("music/bg.mp3", "m");
    }
};

TEST_F(AudioService, IdsStartAtOneGrowAndAreNeverReused) {
    const int a = Audio::play("sounds/a.mp3");
    const int b = Audio::play("sounds/b.mp3", true, 0.5f);
    // Other tests also expect 1 for their first play, so ids must start afresh for each test.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    Audio::stop(a);
    // Error is the answer for an id that is no longer active. It looks the same as for an id that
    // was not given out, such as 0 below.
    EXPECT_EQ(Audio::state(a), AudioState::Error);
    EXPECT_EQ(Audio::play("sounds/a.mp3"), 3);
    // The stopped id 1 is gone from the list and the new play got 3, so an old id held by a caller
    // cannot come to mean another sound.
    EXPECT_EQ(Audio::activeIds(), (std::vector<int>{2, 3}));
}

TEST_F(AudioService, EmptyPathsAndMissingFilesAnswerMinusOne) {
    EXPECT_EQ(Audio::play(""), -1);
    EXPECT_EQ(Audio::play("sounds/missing.mp3"), -1);
    EXPECT_TRUE(logs().contains("audio: cannot play \"sounds/missing.mp3\""));
    EXPECT_TRUE(Audio::activeIds().empty());
    // Refused plays use up no id.
    EXPECT_EQ(Audio::play("sounds/a.mp3"), 1);
}

TEST_F(AudioService, StatesFollowPauseResumeAndStop) {
    const int id = Audio::play("sounds/a.mp3");
    EXPECT_EQ(Audio::state(id), AudioState::Playing);
    Audio::pause(id);
    EXPECT_EQ(Audio::state(id), AudioState::Paused);
    Audio::resume(id);
    EXPECT_EQ(Audio::state(id), AudioState::Playing);
    Audio::stop(id);
    EXPECT_EQ(Audio::state(id), AudioState::Error);
    EXPECT_EQ(Audio::state(0), AudioState::Error);
    // Calls on ids that are not playing change nothing and are still recorded.
    Audio::pause(77);
    Audio::setVolume(77, 0.5f);
    EXPECT_EQ(Audio::log().lines().back(), "setVolume 77 0.50");
}

TEST_F(AudioService, VolumesAreClamped) {
    struct Case {
        float given;
        float kept;
    };
    // Each value goes in through play and again through setVolume, because both have to clamp to
    // the range 0 to 1: -1 becomes 0 and 7.5 becomes 1.
    for (const Case& c : std::vector<Case>{{-1.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {7.5f, 1.0f}}) {
        const int id = Audio::play("sounds/a.mp3", false, c.given);
        EXPECT_FLOAT_EQ(Audio::volume(id), c.kept) << c.given;
        Audio::setVolume(id, c.given);
        EXPECT_FLOAT_EQ(Audio::volume(id), c.kept) << c.given;
    }
}

TEST_F(AudioService, AOneSecondSoundEndsInFrameSixtyAndPostsItsCallbackToTheQueue) {
    const int id = Audio::play("sounds/a.mp3");
    int endedInFrame = 0;
    Phase phase = Phase::None;
    std::string endedPath;
    // The callback notes the frame and phase at the moment it runs, which shows when it was
    // delivered. It writes to locals by reference, so it has to run before this body ends.
    Audio::setFinished(id, [&](int finished, const std::string& path) {
        EXPECT_EQ(finished, id);
        endedInFrame = static_cast<int>(context().loop().frameIndex());
        phase = context().loop().phase();
        endedPath = path;
    });
    // 59 frames of 1/60 s make about 0.983 s, just short of the default length of one second.
    frames().steps(59);
    EXPECT_EQ(Audio::state(id), AudioState::Playing);
    EXPECT_NEAR(Audio::currentTime(id), 59.0 / 60.0, 1e-4);
    // The sixtieth frame completes the second. By the end of this one step the id is already
    // inactive and the callback has run, so no further frame is needed for it.
    frames().step();
    EXPECT_EQ(Audio::state(id), AudioState::Error);
    EXPECT_EQ(endedInFrame, 60);
    EXPECT_EQ(phase, Phase::Queue);
    EXPECT_EQ(endedPath, "sounds/a.mp3");
}

TEST_F(AudioService, PausedTimeIsNotCounted) {
    const int id = Audio::play("sounds/a.mp3");
    bool ended = false;
    Audio::setFinished(id, [&](int, const std::string&) { ended = true; });
    frames().steps(30);
    Audio::pause(id);
    // These 100 frames would be more than enough to end the sound if paused time counted.
    frames().steps(100);
    EXPECT_FALSE(ended);
    EXPECT_NEAR(Audio::currentTime(id), 0.5, 1e-4);
    Audio::resume(id);
    // The 30 frames before the pause and these 29 make 59, one short of the end; the next step
    // completes the second.
    frames().steps(29);
    EXPECT_FALSE(ended);
    frames().step();
    EXPECT_TRUE(ended);
}

TEST_F(AudioService, PauseAllResumesOnlyWhatItPaused) {
    const int a = Audio::play("sounds/a.mp3", true);
    const int b = Audio::play("sounds/b.mp3", true);
    // b is paused by hand before pauseAll, which must therefore not count it among its own. If it
    // did, resumeAll would start a sound that the caller wanted silent.
    Audio::pause(b);
    Audio::pauseAll();
    EXPECT_EQ(Audio::state(a), AudioState::Paused);
    Audio::resumeAll();
    EXPECT_EQ(Audio::state(a), AudioState::Playing);
    EXPECT_EQ(Audio::state(b), AudioState::Paused);
    // One sound is playing and one is paused at this point, and stopAll ends both.
    Audio::stopAll();
    EXPECT_TRUE(Audio::activeIds().empty());
}

TEST_F(AudioService, LoopsWrapAndNeverEndAStoppedPlayNeverReportsFinished) {
    MediaDurations::set("music/bg.mp3", 2.0);
    const int loop = Audio::play("music/bg.mp3", true);
    const int once = Audio::play("sounds/a.mp3");
    int finished = 0;
    Audio::setFinished(loop, [&](int, const std::string&) { ++finished; });
    Audio::setFinished(once, [&](int, const std::string&) { ++finished; });
    Audio::stop(once);
    // The loop is 2 s long, so after 2.5 s it has wrapped once and stands at 0.5 s. The other
    // sound would have ended after 1 s, so the zero count below also shows that stopping it
    // dropped its callback.
    frames().steps(150);  // 2.5 s
    EXPECT_EQ(Audio::state(loop), AudioState::Playing);
    EXPECT_FLOAT_EQ(Audio::duration(loop), 2.0f);
    EXPECT_NEAR(Audio::currentTime(loop), 0.5, 1e-3);
    EXPECT_EQ(finished, 0);
}

TEST_F(AudioService, MediaDurationsDefaultToOneSecond) {
    EXPECT_DOUBLE_EQ(MediaDurations::of("sounds/a.mp3"), 1.0);
    MediaDurations::set("sounds/a.mp3", 0.25);
    EXPECT_DOUBLE_EQ(MediaDurations::of("sounds/a.mp3"), 0.25);
    const int id = Audio::play("sounds/a.mp3");
    // 15 frames of 1/60 s are 0.25 s, the length set above, so the sound has ended. With the
    // default length it would still be playing.
    frames().steps(15);
    EXPECT_EQ(Audio::state(id), AudioState::Error);
}

TEST_F(AudioService, PreloadAnswersThroughTheQueue) {
    std::vector<bool> answers;
    Audio::preload("sounds/a.mp3", [&](bool ok) { answers.push_back(ok); });
    Audio::preload("sounds/missing.mp3", [&](bool ok) { answers.push_back(ok); });
    // Even a preload that fails at once does not call back from inside the call, so a caller can
    // finish its own set-up before the answer arrives.
    EXPECT_TRUE(answers.empty());
    frames().step();
    // Answers arrive in the order of the calls, and a missing file is reported as false instead of
    // being left unanswered.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Audio::isPreloaded("sounds/a.mp3"));
    Audio::uncache("sounds/a.mp3");
    EXPECT_FALSE(Audio::isPreloaded("sounds/a.mp3"));
}

TEST_F(AudioService, TheLogKeepsEveryCallInOrder) {
    engine::AudioProfile profile{"ui", 2, 0.1};
    const int id = Audio::play("sounds/a.mp3", true, 0.3f, &profile);
    Audio::setVolume(id, 0);
    Audio::pause(id);
    // The refused play is logged too, with -1 as its result. Its empty path leaves two spaces in a
    // row in the expected line.
    Audio::play("", false, 1.0f);
    Audio::stopAll();
    // The profile part appears just for the play that was given a profile.
    EXPECT_EQ(Audio::log().lines(), (std::vector<std::string>{
                                        "play sounds/a.mp3 loop=1 volume=0.30 profile=ui -> 1",
                                        "setVolume 1 0.00",
                                        "pause 1",
                                        "play  loop=0 volume=1.00 -> -1",
                                        "stopAll",
                                    }));
    EXPECT_EQ(Audio::log().playsOf("sounds/a.mp3"), 1u);
    // The play with the empty path has a line in the log, but it was refused and is not counted as
    // a play.
    EXPECT_EQ(Audio::log().playsOf(""), 0u);
}

}  // namespace
