/*
 * Follows two skeleton effects of the play layer through time: the banner shown while the board
 * enters and the guide tip shown once it has arrived. TestSkeleton records the animations played
 * and queued, so the tests compare names and step frames instead of looking at a picture. Node
 * state (parent, z order, visibility, opacity) tells when an effect appears, waits or leaves.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "TestSkeleton.h"
#include "orvCore/component/effect/Spine.h"

namespace {

class LayerEffectsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        TestSkeleton::install();
    }
    void TearDown() override {
        TestSkeleton::uninstall();
        PlayFixture::TearDown();
    }
};

TEST_F(LayerEffectsTest, EnterBannerShowsThenEndsBeforeTheBoardArrives) {
    startLevel("1");  // the enter animation lasts 1 s
    TestSkeleton* banner = TestSkeleton::find("tips_effect_pop");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->played, std::vector<std::string>({"level_show"}));
    EXPECT_EQ(banner->queued, std::vector<std::string>({"level_stand"}));
    engine::Node* node = banner->parent();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), layer);
    EXPECT_EQ(node->z(), GameLayer::kBannerZOrder);
    EXPECT_EQ(node->position(), engine::Vec2(360, 640));

    // At 60 frames a second, 41 frames are 0.683 s and 43 are 0.717 s, so the two checks lie on
    // either side of 0.7 s.
    frames().steps(41);
    EXPECT_EQ(banner->played, std::vector<std::string>({"level_show"}));
    frames().steps(2);  // 0.7 s (the 1 s rise less 0.3 s): the banner ends
    EXPECT_EQ(banner->played, std::vector<std::string>({"level_show", "level_end"}));
    // Completing the animation is what lets the banner's node leave the layer, by the next frame.
    banner->complete();
    frames().step();
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(LayerEffectsTest, GuideTipOfANewPlayersFirstLevelShowsAtOnce) {
    startLevel("1", {}, 20, 1);
    finishEnterAnimation();
    ASSERT_NE(layer->guideTip, nullptr);
    EXPECT_EQ(TestSkeleton::find("gamehint")->played, std::vector<std::string>({"sliptips"}));
    EXPECT_EQ(layer->guideTip->z(), 6);
    EXPECT_TRUE(layer->guideTip->isVisible());
    EXPECT_EQ(layer->guideTip->opacity(), 255);
}

TEST_F(LayerEffectsTest, GuideTipOfLaterLevelsWaitsTenSecondsAndTouchesRestartIt) {
    startLevel("1", {}, 20, 2);
    finishEnterAnimation();
    cc::Spine* tip = layer->guideTip;
    ASSERT_NE(tip, nullptr);
    // While it waits, the tip counts as visible but is fully transparent, so both values have to
    // be checked.
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->opacity(), 0);
    // The tip started when the board arrived (1 s), 1.2 s ago; it fades in from 10 s to 10.2 s.
    frames().advance(8.7);
    EXPECT_EQ(tip->opacity(), 0);
    frames().advance(0.5);
    EXPECT_EQ(tip->opacity(), 255);

    // A press hides the tip outright; the release brings it back transparent with a full new wait,
    // hence still 0 after 9.9 s and 255 after 10.3 s.
    input().press({360, 1100});
    EXPECT_FALSE(tip->isVisible());
    input().release({360, 1100});
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->opacity(), 0);
    frames().advance(9.9);
    EXPECT_EQ(tip->opacity(), 0);
    frames().advance(0.4);
    EXPECT_EQ(tip->opacity(), 255);
}

}  // namespace
