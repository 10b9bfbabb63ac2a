// The continue offer "more5": the layouts with and without the video, the wait for a video that
// becomes ready, the price, the coins, the title and colours and the collected items.
#include <gtest/gtest.h>

#include "LevelFormsFixture.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormMore5.h"

namespace {

// Opens the "more5" form on level 2 of a small level set and checks it through its named child
// elements: which are visible, their text and colours, and what their buttons call. The video
// tests set the stub SDK's connection and ad readiness, call initAdVisible to choose the layout,
// then advance the frames so that the form's scheduled check can run. The other tests feed in a
// cost, a coin count or collected cells and read the elements back.
class ContinueOfferFormTest : public leveltest::LevelFormsFixture {
protected:
    void SetUp() override {
        LevelFormsFixture::SetUp();
        prepare();
        levels({0, 1, 2, 3});
        playing(2);
    }
    // Gives the visible ones of these five elements in the order listed here, joined by spaces, so
    // expected strings must keep that order.
    static std::string offerLooks(cc::UIBase* form) {
        return looks(form, {"bt1", "bt5", "bt6", "or12", "or13"});
    }
};

TEST_F(ContinueOfferFormTest, WithoutVideoOrOfflineOnlyTheCoinButtonShowsAndNothingWaits) {
    for (bool allowed : {false, true}) {
        sdk->networkConnected = false;
        // The ad is ready in both rounds, so when allowed is true the lost connection is the one
        // thing that keeps the video away.
        sdk->rewardAdReady = true;
        auto* offer = open<orv::UIFormMore5>("more5");
        ASSERT_NE(offer, nullptr);
        offer->initAdVisible(allowed);
        EXPECT_EQ(offerLooks(offer), "bt1") << allowed;
        EXPECT_FALSE(offer->isScheduled(orv::UIFormMore5::kRefreshAdLoadKey));
        frames().steps(30);
        EXPECT_EQ(sdk->eventCount("revival_video_show"), 0);
    }
}

TEST_F(ContinueOfferFormTest, OnlineTheOfferWaitsForAVideoAndShowsItAtTheNextTick) {
    sdk->networkConnected = true;
    auto* offer = open<orv::UIFormMore5>("more5");
    ASSERT_NE(offer, nullptr);
    offer->initAdVisible(true);
    EXPECT_EQ(offerLooks(offer), "bt5 or12 or13");
    // Half a second without a ready video leaves the waiting layout as it is.
    frames().advance(0.5);
    EXPECT_EQ(offerLooks(offer), "bt5 or12 or13");

    sdk->rewardAdReady = true;
    frames().advance(0.11);
    EXPECT_EQ(offerLooks(offer), "bt5 bt6 or12");
    EXPECT_EQ(sdk->eventCount("revival_video_show"), 1);
    EXPECT_FALSE(offer->isScheduled(orv::UIFormMore5::kRefreshAdLoadKey));
    // With the check unscheduled, more time must not track the same show again.
    frames().advance(0.5);
    EXPECT_EQ(sdk->eventCount("revival_video_show"), 1);
}

TEST_F(ContinueOfferFormTest, InAChallengeTheVideoTracksAsAChallengeRevival) {
    levels({0}, {{1, 0}});
    playingChallenge(1, 1);
    sdk->networkConnected = true;
    sdk->rewardAdReady = true;
    auto* offer = open<orv::UIFormMore5>("more5");
    ASSERT_NE(offer, nullptr);
    offer->initAdVisible(true);
    // A video that is ready beforehand gives the video layout at once, without passing through the
    // waiting look with or13.
    EXPECT_EQ(offerLooks(offer), "bt5 bt6 or12");
    frames().advance(0.11);
    EXPECT_EQ(sdk->eventCount("challenge_revival_video_show"), 1);
    EXPECT_EQ(sdk->eventCount("revival_video_show"), 0);
}

TEST_F(ContinueOfferFormTest, PriceCoinsAndButtons) {
    player().setGolds(70);
    auto* offer = open<orv::UIFormMore5>("more5");
    ASSERT_NE(offer, nullptr);
    offer->setRevivalCost(30);
    EXPECT_EQ(text(offer, "tb4"), "30");
    EXPECT_EQ(text(offer, "tb6"), "30");
    EXPECT_EQ(text(offer, "tb5"), "70");
    player().setGolds(10);
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", true);
    frames().step();
    EXPECT_EQ(text(offer, "tb5"), "10");

    std::string pressed;
    offer->setRetryButtonEndCallback([&](cc::UIBase* b) { pressed += b->getElementName() + " "; });
    offer->setVideoButtonEndCallback([&](cc::UIBase*) { pressed += "video "; });
    offer->setExitButtonEndCallback([&](cc::UIBase*) { pressed += "give-up"; });
    // bt1 and bt5 share the retry callback, which adds the element's name to tell them apart. bt2
    // comes last because its text has no trailing space.
    for (const char* name : {"bt1", "bt5", "bt6", "bt2"})
        click(child(offer, name));
    EXPECT_EQ(pressed, "bt1 bt5 video give-up");
}

TEST_F(ContinueOfferFormTest, TitleBoardAndColoursFollowTheDifficulty) {
    auto* offer = open<orv::UIFormMore5>("more5");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(text(offer, "tb3"), "Level 2");
    // In each run of four, or5 to or8 and or15 to or18, only the second element is visible.
    EXPECT_EQ(looks(offer, {"or5", "or6", "or7", "or8", "or15", "or16", "or17", "or18"}), "or6 or16");
    EXPECT_EQ(outlineColour(offer, "tb3"), engine::Color4B(217, 107, 0, 255));
    EXPECT_EQ(textColour(offer, "tb8"), engine::Color4B(168, 81, 28, 255));
    EXPECT_EQ(textColour(offer, "tb9"), engine::Color4B(255, 207, 156, 255));
}

TEST_F(ContinueOfferFormTest, TheNoteShowsExactlyWhenNothingWasCollected) {
    auto* offer = open<orv::UIFormMore5>("more5");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(shown(offer, "tb9"));
    offer->initWithItemList({}, nullptr);
    EXPECT_TRUE(shown(offer, "tb9"));

    auto* cell = dynamic_cast<orv::UIFormItemlist*>(ui()->createFormByName("itemlist", false));
    ASSERT_NE(cell, nullptr);
    // A single cell hides the note, becomes a child of tb2 and sits at x 0.
    offer->initWithItemList({cell}, nullptr);
    EXPECT_FALSE(shown(offer, "tb9"));
    EXPECT_EQ(cell->parent(), child(offer, "tb2"));
    EXPECT_FLOAT_EQ(cell->position().x, 0);
}

}  // namespace
