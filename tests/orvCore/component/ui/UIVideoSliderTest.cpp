// The video box (sources, loops, the finish action, the cache's pause and resume) and the slider
// (track colour, thumb and progress, percents, user touch).
#include <gtest/gtest.h>

#include <string>

#include "ExtraControlFixture.h"
#include "engine/services/audio.h"
#include "orvCore/component/ui/UISlider.h"
#include "orvCore/component/ui/UIVideoPlayBox.h"

namespace {

using cc::UIVideoPlayBox;
using cc::UIVideoPlayBoxCache;

// Each test starts with a fresh video cache and a known film length. Both live outside the
// fixture, so they are cleared again at the end to keep one test's boxes and durations from
// reaching the next.
class VideoSliderTest : public uitest::ExtraControlTest {
protected:
    void SetUp() override {
        ExtraControlTest::SetUp();
        UIVideoPlayBoxCache::destroyInstance();
        roots().writeResource("intro.mp4", std::string("not really a film"));
        // The file holds no real film, so its length is set here. Tests advance by 1.1 s to pass
        // the end of one play.
        engine::MediaDurations::set("intro.mp4", 1.0);
    }
    void TearDown() override {
        engine::MediaDurations::clear();
        ExtraControlTest::TearDown();
        UIVideoPlayBoxCache::destroyInstance();
    }

    // Pops up a form with a single box made from the given values. The first value chooses the
    // source type (0 a file, 1 an address), the second is the source, the third turns looping on,
    // and the last is the finish action that timesRan counts.
    UIVideoPlayBox* video(const std::string& values) {
        load("form f\n  v UIVideoPlayBox rect 100 100 400 300 values " + values + "\n");
        form = popUp("f");
        return child<UIVideoPlayBox>(form, "v");
    }
    cc::UIBase* form = nullptr;
};

TEST_F(VideoSliderTest, AVideoBoxPlaysItsFileAtOnceInItsRectangle) {
    UIVideoPlayBox* box = video("0 \"intro.mp4\" 0 -1 -1 7");
    ASSERT_NE(box, nullptr);
    engine::ui::VideoView* player = box->getPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->fileName(), "intro.mp4");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->contentSize(), (engine::Size{400, 300}));
    EXPECT_EQ(player->position(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(UIVideoPlayBoxCache::getInstance()->contains(box));
    // Without loop: the finish action once, then the player stops at the end.
    frames().advance(1.1);
    EXPECT_EQ(timesRan(7), 1);
    EXPECT_TRUE(box->isFinishActionDone());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoSliderTest, ALoopingBoxRunsItsFinishActionOnceAndKeepsPlaying) {
    UIVideoPlayBox* box = video("0 \"intro.mp4\" 1 -1 -1 7");
    // In 3.5 s the 1 s film passes its end three times, so a count of 1 shows that later rounds
    // don't repeat the action. A current time below 1.0 shows that playback wrapped round.
    frames().advance(3.5);
    EXPECT_EQ(timesRan(7), 1);
    EXPECT_TRUE(box->getPlayer()->isPlaying());
    EXPECT_LT(box->getPlayer()->currentTime(), 1.0);
}

TEST_F(VideoSliderTest, AnAddressAndAnUnknownSourceType) {
    UIVideoPlayBox* box = video("1 \"https://example.org/a.mp4\" 0 -1 -1 -1");
    EXPECT_EQ(box->getPlayer()->url(), "https://example.org/a.mp4");
    // The first form is taken down, with a frame to finish, before the helper pops up another form
    // of the same name.
    ui()->removePopUpForm();
    frames().step();
    UIVideoPlayBox* none = video("2 \"intro.mp4\" 0 -1 -1 -1");
    // Source type 2 matches no kind of source, so the player is created but stays empty, even
    // though the named file exists.
    EXPECT_FALSE(none->getPlayer()->hasSource());
    EXPECT_FALSE(none->getPlayer()->isPlaying());
}

TEST_F(VideoSliderTest, ABoxGoneBeforeTheEndDoesNothing) {
    UIVideoPlayBox* box = video("0 \"intro.mp4\" 0 -1 -1 7");
    engine::ui::VideoView* player = box->getPlayer();
    // This reference keeps the player alive when the form, and the box with it, is removed.
    engine::Ptr<engine::ui::VideoView> keep(player);
    player->detach(false);  // the player outlives its box
    ui()->removePopUpForm();
    frames().step();
    EXPECT_FALSE(UIVideoPlayBoxCache::getInstance()->contains(box));
    // Back on the stage, the player gets frame time again and can pass its 1 s end. Action 7 must
    // still not run, because the box that would run it is gone.
    stage()->add(player);
    frames().advance(1.5);
    EXPECT_EQ(timesRan(7), 0);
}

TEST_F(VideoSliderTest, PlayVideoTakesANewSourceAndCallsBackAfterTheFinishAction) {
    roots().writeResource("other.mp4", std::string("x"));
    UIVideoPlayBox* box = video("0 \"intro.mp4\" 0 -1 -1 7");
    int completed = 0;
    box->playVideo(0, "other.mp4", [&] {
        // Checked inside the callback, the count of 1 proves the order: the finish action has
        // already run when the caller is told.
        EXPECT_EQ(timesRan(7), 1);
        ++completed;
    });
    EXPECT_EQ(box->getSource(), "other.mp4");
    frames().advance(1.1);
    EXPECT_EQ(completed, 1);
    // The new source replaced intro.mp4 before that film reached its end, so only one finish is
    // counted.
    EXPECT_EQ(timesRan(7), 1);
}

TEST_F(VideoSliderTest, TheCacheResumesOnlyTheBoxesItPaused) {
    load(
        "form f\n"
        "  a UIVideoPlayBox rect 0 0 100 100 values 0 \"intro.mp4\" 1 -1 -1 -1\n"
        "  b UIVideoPlayBox rect 0 200 100 100 values 0 \"intro.mp4\" 1 -1 -1 -1\n");
    form = popUp("f");
    auto* a = child<UIVideoPlayBox>(form, "a");
    auto* b = child<UIVideoPlayBox>(form, "b");
    UIVideoPlayBoxCache* cache = UIVideoPlayBoxCache::getInstance();
    EXPECT_EQ(cache->size(), 2u);
    cache->pauseAllVideoBoxPlayingStatus();
    EXPECT_EQ(cache->statusOf(a), UIVideoPlayBoxCache::PAUSED_BY_CACHE);
    EXPECT_EQ(a->getPlayer()->state(), engine::ui::VideoState::Paused);
    // b is stopped by its owner meanwhile; a new box was never paused.
    b->getPlayer()->stop();
    // Adding b again enters it as a new box, so the resume leaves it stopped. Box a still carries
    // PAUSED_BY_CACHE, so it plays again and its status returns to AS_LEFT.
    cache->add(b);
    cache->resumeAllVideoBoxStatus();
    EXPECT_TRUE(a->getPlayer()->isPlaying());
    EXPECT_EQ(cache->statusOf(a), UIVideoPlayBoxCache::AS_LEFT);
    EXPECT_FALSE(b->getPlayer()->isPlaying());
    // A scene's set-up forgets every box.
    ui()->initUISystem(stage());
    EXPECT_EQ(cache->size(), 0u);
}

// ---- Slider ----

TEST_F(VideoSliderTest, ASliderTintsOrHidesItsTrackAndStartsAtItsPercent) {
    // The images are plain white, so any colour on the track comes from the tint.
    roots().writeResource("track.png", media_writer::solidPng(200, 20, 0xffffffff));
    roots().writeResource("ball.png", media_writer::solidPng(20, 20, 0xffffffff));
    roots().writeResource("fill.png", media_writer::solidPng(200, 20, 0xffffffff));
    // The number after the track image is its tint, and the last two values are the starting
    // percent and the maximum. s1 starts at 30 of 60, while s2 asks for 90 of 60.
    load(
        "form f\n"
        "  s1 UISlider rect 100 100 200 20 values 0 -1 -1 \"track.png\" 0x80ff0000 \"ball.png\" \"fill.png\" "
        "30 60\n"
        "  s2 UISlider rect 100 300 200 20 values 0 -1 -1 \"track.png\" 0 \"ball.png\" \"fill.png\" 90 60\n");
    form = popUp("f");
    auto* tinted = child<cc::UISlider>(form, "s1");
    auto* bare = child<cc::UISlider>(form, "s2");
    ASSERT_NE(tinted, nullptr);
    engine::ui::Slider* slider = tinted->getSlider();
    ASSERT_NE(slider, nullptr);
    // The tint is read as alpha, red, green, blue: 0x80ff0000 gives opacity 0x80 = 128 and the
    // colour 255, 0, 0.
    EXPECT_EQ(slider->barRenderer()->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(slider->barRenderer()->opacity(), 128);
    EXPECT_TRUE(slider->barRenderer()->isVisible());
    EXPECT_EQ(slider->maxPercent(), 60);
    EXPECT_EQ(slider->percent(), 30);
    EXPECT_EQ(slider->position(), (engine::Vec2{0, 0}));
    engine::Node* track = bare->getSlider()->barRenderer();
    // A tint of 0 has no alpha, so the track must not show; hiding it and making it fully
    // transparent both count. The thumb is still there.
    EXPECT_TRUE(!track->isVisible() || track->opacity() == 0);
    EXPECT_NE(bare->getSlider()->slidBallNormalRenderer(), nullptr);
    EXPECT_EQ(bare->getSlider()->percent(), 60);  // clamped to the maximum
    tinted->setEnableUserTouch(false);
    EXPECT_FALSE(tinted->getEnableUserTouch());
    // The control's touch switch is passed on to the inner slider, so both are checked in each
    // direction.
    EXPECT_FALSE(slider->isEnabled());
    tinted->setEnableUserTouch(true);
    EXPECT_TRUE(slider->isEnabled());
}

}  // namespace
