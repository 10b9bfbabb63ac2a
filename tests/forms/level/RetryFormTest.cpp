// The retry form after a lost level: its buttons by level, challenge and video readiness, the video
// button of the layout choice and what pressing it asks for, the title, board and badge of the
// level, the two pre-level prop boxes with their marks, taps and purchases through the item shop,
// and the props taken for the next attempt.
#include <gtest/gtest.h>

#include "LevelFormsFixture.h"
#include "engine/services/files.h"
#include "forms/level/UIFormItemshop.h"
#include "forms/level/UIFormRetry.h"

namespace {

// The item shop as the retry form fills it, and the pre-level boost rows that sell props 6 and 4.
const std::string kItemShopForm = "form itemshop\n" + leveltest::ttf("  ", "tb4") +
                                  leveltest::fnt("  ", "tb5") + leveltest::ttf("  ", "tb6") +
                                  leveltest::box("  ", "tb2", false) + leveltest::button("  ", "bt1") +
                                  leveltest::button("  ", "bt2");
// Item 6 has two rows, at 300 and at 999. A purchase at 300 therefore shows that the first row
// that sells the item sets the price.
const char* kBoosts =
    R"(  fields name:text icon:pair caption:text f3:int f4:int item:int f6:int price:int f8:pair shopIcon:pair
  row "Lightning"  -1,-1 "Lightning" 0 0 4 0 200 -1,-1 0,1
  row "Five shots" -1,-1 "+5 shots"  0 0 6 0 300 -1,-1 0,2
  row "Other"      -1,-1 "Other"     0 0 6 0 999 -1,-1 0,3)";

// Each test starts on level 5 of a game with twelve levels, with the item shop layout and the
// boost table loaded. Tests that need another level, stock or table set it before they open the
// form.
class RetryFormTest : public leveltest::LevelFormsFixture {
protected:
    // The base fixture comes first, since the layouts, levels and current level are laid over what
    // it sets up. The boost rows go in as table 4, the table that one test below leaves out to
    // stop the sales.
    void SetUp() override {
        LevelFormsFixture::SetUp();
        prepare(kItemShopForm, {{4, kBoosts}});
        levels(std::vector<int>(12, 0));
        playing(5);
    }
    orv::UIFormRetry* openRetry() { return open<orv::UIFormRetry>("retry"); }
    orv::UIFormItemshop* itemShop() {
        return dynamic_cast<orv::UIFormItemshop*>(ui()->getTopPopUpFormByName("itemshop"));
    }
    // A missing box reads as unchecked, so an expected false does not by itself prove that the box
    // exists.
    static bool checked(cc::UIBase* form, const std::string& element) {
        orv::LocalCheckBox* box = checkBoxOf(form, element);
        return box && box->isChecked();
    }
    // Joins the marks on show with the two stock labels, prop 6 before prop 4. With two of prop 6
    // and none of prop 4 the result is "or13 or14 | 2 0". "or12" and "or14" mark an empty stock,
    // "or13" and "or15" a stock whose box is not checked.
    static std::string propMarks(cc::UIBase* form) {
        return looks(form, {"or12", "or13", "or14", "or15"}) + " | " + text(form, "tb4") + " " +
               text(form, "tb5");
    }
};

// One row of the offer rule: the situation on opening and the buttons expected in it. The names in
// the expected text must stand in the order in which the test walks them.
struct OfferCase {
    int level;
    bool challenge;
    bool videoReady;
    const char* shown;  // "V" standing for the video button of the layout choice
};

class RetryOffers : public RetryFormTest, public ::testing::WithParamInterface<OfferCase> {};

// The layout choice decides whether "bt1" or "bt7" carries the video, and the test does not
// control it here. It reads the choice from the form and writes either button as "V", so one
// expected text fits both layouts.
TEST_P(RetryOffers, ShowTheButtonsOfTheRule) {
    const OfferCase& c = GetParam();
    playing(c.level);
    // The challenge state is laid over the normal level set just before, so both calls are needed
    // for a challenge row.
    if (c.challenge) playingChallenge(c.level, 30);
    // Readiness has to be set before the form opens, because the buttons are read straight after
    // opening with no frame in between.
    sdk->rewardAdReady = c.videoReady;

    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    const char* video = retry->getLayoutChoice() == 1 ? "bt1" : "bt7";
    const char* other = retry->getLayoutChoice() == 1 ? "bt7" : "bt1";
    // The button of the layout not chosen must stay hidden in every row, even when a video is on
    // offer.
    EXPECT_FALSE(shown(retry, other));
    std::string out;
    // The fixed order of this list gives the expected text its order. On level 11 with a video
    // ready and choice 0, "bt2", "bt3" and "bt7" are on show and give "bt2 bt3 V".
    for (const char* name : {"bt2", "bt3", "bt4", "bt1", "bt7", "or16"}) {
        if (!shown(retry, name) || std::string(name) == other) continue;
        out += std::string(out.empty() ? "" : " ") + (std::string(name) == video ? "V" : name);
    }
    EXPECT_EQ(out, c.shown);
    // The control names are lower case, so a capital V can only come from the substitution above.
    // The show event must be counted once exactly when the video button is visible.
    const bool videoShown = out.find('V') != std::string::npos;
    EXPECT_EQ(sdk->eventCount("retry_video_show"), videoShown ? 1 : 0);
    // A challenge never asks whether a video is ready.
    if (c.challenge) EXPECT_TRUE(sdk->adCalls.empty());
}

// Levels 10 and 11 sit on either side of the rule: with a video ready, level 10 still gets "bt4"
// alone, while level 11 gets "bt3" and the video. Without a video "or16" takes its place. The
// challenge row uses level 11 with a ready video to show that a challenge overrides both.
INSTANTIATE_TEST_SUITE_P(ByLevelAndVideo, RetryOffers,
                         ::testing::Values(OfferCase{10, false, true, "bt2 bt4"},
                                           OfferCase{11, true, true, "bt2 bt4"},
                                           OfferCase{11, false, false, "bt2 bt3 or16"},
                                           OfferCase{11, false, true, "bt2 bt3 V"}));

// Opens the form again and again, one second later each time, until both layout choices have come
// up. For the first form of each choice it also presses the video button and checks the request,
// the counters and the swap to "or16".
TEST_F(RetryFormTest, TheVideoButtonFollowsTheLayoutChoiceAndAsksForTheRetryVideo) {
    playing(11);
    sdk->rewardAdReady = true;
    bool seen[2] = {false, false};
    // The limit of 40 openings keeps the loop finite if one choice never comes up; the last check
    // then fails.
    for (int second = 0; second < 40 && !(seen[0] && seen[1]); ++second) {
        // The clock must be set before the form is built, and the same second is expected later as
        // the time of the ad.
        time().set(1700000000 + second);
        orv::UIFormRetry* retry = openRetry();
        ASSERT_NE(retry, nullptr);
        const int choice = retry->getLayoutChoice();
        // The choice indexes the two-element array below, so any other value has to end the test
        // here.
        ASSERT_TRUE(choice == 0 || choice == 1);
        const char* video = choice == 1 ? "bt1" : "bt7";
        EXPECT_TRUE(shown(retry, video));
        EXPECT_FALSE(shown(retry, choice == 1 ? "bt7" : "bt1"));
        if (!seen[choice]) {
            seen[choice] = true;
            // Both counters carry over from one opening to the next, so the press is measured
            // against the values just before it.
            const float started = UserDimension::_udd[UserDimension::VideosStarted];
            const int clicks = sdk->eventCount("retry_video_click");
            ASSERT_TRUE(click(child(retry, video)));
            EXPECT_FALSE(shown(retry, video));
            EXPECT_TRUE(shown(retry, "or16"));
            EXPECT_EQ(requestedVideo(), orv::UIFormRetry::kVideoRewardKind);
            EXPECT_EQ(sdk->eventCount("retry_video_click"), clicks + 1);
            EXPECT_FLOAT_EQ(UserDimension::_udd[UserDimension::VideosStarted], started + 1);
            // The ad time must be the clock of this opening. If the first press happens on the
            // third pass, that is 1700000002.
            EXPECT_DOUBLE_EQ(ADsLogic::_showAdTime, static_cast<double>(1700000000 + second));
        }
        // Closes the form so that the next pass builds a new one, with its own layout choice.
        ui()->removeAllPopUpForm();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// "bt4" and "bt3" both lead to the retry callback and "bt2" to the exit callback. The collected
// text checks the order of the calls as well as the button handed over.
TEST_F(RetryFormTest, TheRetryAndExitButtonsRunWhatTheCallerSets) {
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    std::string pressed;
    retry->setRetryButtonEndCallback([&](cc::UIBase* b) { pressed += "retry:" + b->getElementName() + " "; });
    retry->setExitButtonEndCallback([&](cc::UIBase*) { pressed += "exit"; });
    for (const char* name : {"bt4", "bt3", "bt2"})
        click(child(retry, name));
    EXPECT_EQ(pressed, "retry:bt4 retry:bt3 exit");
}

// The eighth entry describes level 8 and holds 3. The mark follows by offset within each row of
// four: "or8" plus 3 gives "or11", and "or20" plus 3 gives "or23".
TEST_F(RetryFormTest, ANormalLevelShowsItsTitleBoardColoursAndStarHolder) {
    levels({0, 0, 0, 0, 0, 0, 0, 3});
    playing(8);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(text(retry, "tb3"), "Level 8");
    EXPECT_EQ(looks(retry, {"or8", "or9", "or10", "or11", "or20", "or21", "or22", "or23"}), "or11 or23");
    EXPECT_EQ(outlineColour(retry, "tb3"), engine::Color4B(178, 59, 67, 255));
    EXPECT_EQ(textColour(retry, "tb1"), engine::Color4B(159, 56, 63, 255));
    EXPECT_EQ(looks(retry, {"or24", "or25"}), "or24");
}

// With three levels in the set, level 5 falls on the second entry, as 5 - 3 = 2. Its difficulty 2
// picks "or10" and "or22", counted from "or8" and "or20". The title is the date of the challenge
// instead of a level number.
TEST_F(RetryFormTest, AChallengeShowsItsDateTheBoardOfItsPlaceInTheSetAndItsBadge) {
    levels({0}, {{0, 0}, {2, 1}, {0, 0}});
    playingChallenge(5, 3);  // the second level of the set, difficulty 2 with one star
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(text(retry, "tb3"), ChallengeSystem::getInstance()->getDateStrByLevel(5));
    EXPECT_EQ(looks(retry, {"or8", "or9", "or10", "or11", "or20", "or21", "or22", "or23"}), "or10 or22");
    EXPECT_EQ(outlineColour(retry, "tb3"), engine::Color4B(147, 76, 155, 255));
    EXPECT_EQ(textColour(retry, "tb1"), engine::Color4B(113, 62, 142, 255));
    EXPECT_EQ(looks(retry, {"or24", "or25"}), "or25");
    std::vector<std::string> badges;
    // Only controls are collected, and other nodes under the holder are passed over. Comparing the
    // whole list proves that exactly one badge was added, not merely that the right one is there.
    for (engine::Node* node : child(retry, "or25")->children()) {
        if (auto* control = dynamic_cast<cc::UIBase*>(node)) badges.push_back(control->getElementName());
    }
    EXPECT_EQ(badges, std::vector<std::string>{"or35"});
}

// Both flags start as true, so the test can tell a form that clears them from one that leaves them
// alone. Flags left from an earlier attempt would otherwise give the next one props that nobody
// paid for.
TEST_F(RetryFormTest, ConstructionClearsThePreLevelPropFlags) {
    GameData::getInstance()->preLevelExtraShots = true;
    GameData::getInstance()->preLevelLightning = true;
    ASSERT_NE(openRetry(), nullptr);
    EXPECT_FALSE(GameData::getInstance()->preLevelExtraShots);
    EXPECT_FALSE(GameData::getInstance()->preLevelLightning);
}

// The form reads the stocks when it opens and again on the broadcast. Prop 4 goes from 0 to 5
// while the form is open, which must change its mark from "or14" to "or15" and leave prop 6 as it
// was.
TEST_F(RetryFormTest, ThePropMarksFollowTheStocksAndTheBroadcast) {
    player().setUserPropNumber(6, 2);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getExtraShotsStock(), 2);
    EXPECT_EQ(retry->getLightningStock(), 0);
    EXPECT_EQ(propMarks(retry), "or13 or14 | 2 0");

    player().addItem(4, 5);  // broadcasts "RefreshProp"
    frames().steps(2);
    EXPECT_EQ(retry->getLightningStock(), 5);
    EXPECT_EQ(propMarks(retry), "or13 or15 | 2 5");
}

// With prop 6 in stock a tap only toggles the box and opens no shop. "or13" is hidden while the
// box is checked and returns when it is cleared.
TEST_F(RetryFormTest, TappingABoxInStockChecksItAndItsMarkFollows) {
    player().setUserPropNumber(6, 1);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt5");
    EXPECT_TRUE(checked(retry, "bt5"));
    EXPECT_FALSE(shown(retry, "or13"));
    tap(retry, "bt5");
    EXPECT_FALSE(checked(retry, "bt5"));
    EXPECT_TRUE(shown(retry, "or13"));
    EXPECT_EQ(popUpCount("itemshop"), 0);
}

// An empty box opens the shop instead of being checked. The purchase takes 300 of the 500 coins
// and adds three props, and the form's own stock must follow the player's.
TEST_F(RetryFormTest, BuyingAPropRaisesTheStockByThreeAndLeavesTheBoxUnchecked) {
    player().setGolds(500);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt5");
    EXPECT_FALSE(checked(retry, "bt5"));
    orv::UIFormItemshop* shop = itemShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, "tb5"), "300");  // the first row that sells prop 6
    EXPECT_EQ(text(shop, "tb6"), "+5 shots");

    ASSERT_TRUE(click(child(shop, "bt1")));
    frames().steps(12);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(props(6), 3);
    EXPECT_EQ(retry->getExtraShotsStock(), 3);
    // The player has to check the box after buying. This differs from the pre-level form, where
    // the same purchase ticks it.
    EXPECT_FALSE(checked(retry, "bt5"));
    EXPECT_EQ(propMarks(retry), "or13 or14 | 3 0");
    EXPECT_EQ(popUpCount("itemshop"), 0);
    EXPECT_EQ(sdk->eventCount("firstlackcoin_passlevels"), 0);
}

// The coins would cover a second purchase, so a lack of money cannot be what stops it. A double
// charge would leave 400 coins and six props.
TEST_F(RetryFormTest, ASecondTapOnTheShopsBuyButtonChargesOnce) {
    player().setGolds(1000);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt5");
    orv::UIFormItemshop* shop = itemShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(click(child(shop, "bt1")));
    // No frame runs between the two presses, so the second one reaches the shop before it has
    // gone.
    ASSERT_TRUE(click(child(shop, "bt1")));
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(props(6), 3);
    EXPECT_EQ(retry->getExtraShotsStock(), 3);
}

// Covers the two ways to end without a prop: too few coins, and the shop's own exit button.
// Neither may touch the coins, the stock or the box.
TEST_F(RetryFormTest, AFailedPurchaseOrLeavingTheShopChangesNothing) {
    player().setGolds(100);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt6");
    orv::UIFormItemshop* shop = itemShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, "tb5"), "200");
    click(child(shop, "bt1"));  // 100 coins of 200
    frames().steps(12);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(props(4), 0);
    EXPECT_EQ(retry->getLightningStock(), 0);
    // After a refused purchase the same shop stays open, so the player can still leave it by
    // "bt2".
    ASSERT_EQ(itemShop(), shop);

    click(child(shop, "bt2"));
    frames().steps(12);
    EXPECT_EQ(popUpCount("itemshop"), 0);
    EXPECT_FALSE(checked(retry, "bt6"));
    EXPECT_EQ(propMarks(retry), "or12 or14 | 0 0");
}

// The shop takes its price from the boost row. With no row there is nothing to offer, so the tap
// on the empty box must end without a pop-up.
TEST_F(RetryFormTest, WithoutABoostRowThePropIsNotSoldAndTheBoxStaysUnchecked) {
    tables({{1, featuretest::kItems}});  // no boost table
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt6");
    EXPECT_EQ(popUpCount("itemshop"), 0);
    EXPECT_FALSE(checked(retry, "bt6"));
}

// Each checked prop costs one piece and sets its flag for the next attempt: prop 6 goes from 2 to
// 1 and prop 4 from 1 to 0.
TEST_F(RetryFormTest, UpdatePropNumTakesTheCheckedPropsOnce) {
    player().setUserPropNumber(6, 2);
    player().setUserPropNumber(4, 1);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt5");
    tap(retry, "bt6");
    ASSERT_TRUE(checked(retry, "bt5") && checked(retry, "bt6"));

    retry->updatePropNum();
    EXPECT_EQ(props(6), 1);
    EXPECT_EQ(props(4), 0);
    EXPECT_TRUE(GameData::getInstance()->preLevelExtraShots);
    EXPECT_TRUE(GameData::getInstance()->preLevelLightning);

    // The retry button and the video reward of one form pay for one attempt.
    retry->updatePropNum();
    // One prop 6 is left and its box was checked, so a second take would bring the count down to
    // 0.
    EXPECT_EQ(props(6), 1);
}

// A prop is taken only if its box is checked and the player still owns one at that moment. The
// stock read on opening is not enough, as it can be out of date.
TEST_F(RetryFormTest, UpdatePropNumTakesOnlyCheckedPropsThePlayerStillHas) {
    player().setUserPropNumber(6, 1);
    player().setUserPropNumber(4, 1);
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    tap(retry, "bt6");
    player().setUserPropNumber(4, 0);  // spent elsewhere while the box stays checked

    retry->updatePropNum();
    EXPECT_EQ(props(6), 1);  // not checked
    EXPECT_EQ(props(4), 0);
    // The flag goes with the payment, so a checked box without a prop must not give the boost
    // away.
    EXPECT_FALSE(GameData::getInstance()->preLevelExtraShots);
    EXPECT_FALSE(GameData::getInstance()->preLevelLightning);
}

// Level 11 with a ready video would show the most buttons, yet this layout holds only "bt2".
// Opening the form, setting the callbacks and taking the props must all cope with missing
// elements.
TEST_F(RetryFormTest, ALayoutWithoutItsElementsStillOpens) {
    loadForms("form retry\n" + leveltest::button("  ", "bt2"));
    playing(11);
    sdk->rewardAdReady = true;
    orv::UIFormRetry* retry = openRetry();
    ASSERT_NE(retry, nullptr);
    retry->setRetryButtonEndCallback([](cc::UIBase*) {});
    bool left = false;
    retry->setExitButtonEndCallback([&](cc::UIBase*) { left = true; });
    retry->updatePropNum();
    EXPECT_TRUE(click(child(retry, "bt2")));
    EXPECT_TRUE(left);
}

// The sample data set's layout "retry" holds every element the form looks up.
class SampleRetryFormTest : public featuretest::FeatureFixture {};

// Uses the sample data in place of the small layouts written in this test, so a renamed or removed
// element in that data fails here.
TEST_F(SampleRetryFormTest, TheSampleLayoutOpensWithItsElements) {
    // The search paths come first because the files loaded next are given by relative names.
    engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR, roots().resourceDir()});
    cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
    orv::RunDataManager::getInstance()->initDatas();
    ui()->initUIDataWithFile("UI/uiform.bin");
    ui()->initUIControlDataWithFile("UI/uicontrol.bin");
    // The registrations must precede the opening of the form, as the casts below expect its own
    // class and the custom check boxes.
    orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
    registry->registerUI();
    registry->registerCustomizeUI();
    setUpScene();
    GameData::getInstance()->currentLevel = 12;
    player().setUserPropNumber(4, 2);

    auto* retry = dynamic_cast<orv::UIFormRetry*>(ui()->popUpFormByName("retry", false));
    ASSERT_NE(retry, nullptr);
    for (const char* element : {"tb3", "tb1", "or8",  "or11", "or20", "or23", "or24", "or25", "bt4", "bt3",
                                "bt1", "bt7", "or16", "bt2",  "or12", "or13", "or14", "or15", "tb4", "tb5"})
        EXPECT_NE(child(retry, element), nullptr) << element;
    // The two prop boxes must be check boxes; a plain control of the same name would not do.
    for (const char* box : {"bt5", "bt6"})
        EXPECT_NE(dynamic_cast<orv::LocalCheckBox*>(child(retry, box)), nullptr) << box;
    auto* title = dynamic_cast<cc::UILabelBase*>(child(retry, "tb3"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Level 12");
    EXPECT_TRUE(shown(retry, "or15"));  // prop 4 in stock, its box unchecked
    EXPECT_TRUE(shown(retry, "or12"));  // no prop 6
}

}  // namespace
