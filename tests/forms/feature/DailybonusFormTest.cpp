// The daily-bonus form: the seven day cells, the buttons by the claim flags and the video offer, the
// count-down and its new-day check, and the claims (free, by video first, video after the free claim)
// made only when "item_get" is confirmed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FeatureFixture.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/settings.h"
#include "forms/feature/UIFormDailybonus.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/Tools.h"

namespace {

const char* kDailybonusForm =
    "form dailybonus\n"
    "  or4  UIAniBox rect 0 0 80 100 values 0 -1 -1\n"
    "    or5 UIAniBox rect 0 0 80 100 hidden values 0 -1 -1\n"
    "    or6 UIAniBox rect 0 0 80 100 values 0 -1 -1\n"
    "  or8  UIAniBox rect 20 300 80 100 values 0 -1 -1\n"
    "  or9  UIAniBox rect 120 300 80 100 values 0 -1 -1\n"
    "  or10 UIAniBox rect 220 300 80 100 values 0 -1 -1\n"
    "  or11 UIAniBox rect 320 300 80 100 values 0 -1 -1\n"
    "  or12 UIAniBox rect 420 300 80 100 values 0 -1 -1\n"
    "  or13 UIAniBox rect 520 300 80 100 values 0 -1 -1\n"
    "  or14 UIAniBox rect 620 300 80 100 values 0 -1 -1\n"
    "  bt2  UIButton rect 100 900 200 90 values 0 -1 -1\n"
    "  bt3  UIButton rect 100 900 200 90 values 0 -1 -1\n"
    "  bt4  UIButton rect 100 900 200 90 values 0 -1 -1\n"
    "  bt5  UIButton rect 400 900 200 90 values 0 -1 -1\n"
    "  or16 UIAniBox rect 100 900 200 90 values 0 -1 -1\n"
    "  or18 UIAniBox rect 400 900 200 90 values 0 -1 -1\n"
    "  tb2  UILabelTTF rect 200 800 300 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";

// Day i gives 10 x (i + 1) coins; day 0 also two bombs. Cards (4, i), claimed marks (5, i), today
// marks (6, i).
std::string bonusTable(int rows) {
    std::string body = "  fields card:pair claimed:pair today:pair\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        body += "  row 4," + n + " 5," + n + " 6," + n + " link 1 0 " + std::to_string(10 * (i + 1));
        if (i == 0) body += " link 1 1 2";
        body += "\n";
    }
    return body;
}

class DailybonusFormTest : public featuretest::FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        time().setLocal(2024, 3, 10, 12, 0, 0);
    }

    void prepare(int rows = 7, bool withItemGet = true) {
        tables({{1, featuretest::kItems}, {6, bonusTable(rows)}});
        loadForms(std::string(kDailybonusForm) + (withItemGet ? featuretest::kItemGetForm : ""));
        DBSystem::getInstance()->load();
    }
    orv::UIFormDailybonus* open() {
        return dynamic_cast<orv::UIFormDailybonus*>(ui()->popUpFormByName("dailybonus", false));
    }
    DBSystem& bonus() { return *DBSystem::getInstance(); }
    // A player without coins or bombs who never claimed (for a case after another one).
    void neverClaimed() {
        player().setItem(0, 0);
        player().setItem(1, 0);
        bonus().proIdx = 0;
        bonus().isNormalGet = false;
        bonus().isVideoGet = false;
        bonus().nextTime = 0;
    }

    // The cell in a day's holder.
    cc::UIAniBox* cell(orv::UIFormDailybonus* form, int day) {
        cc::UIBase* holder = child(form, orv::UIFormDailybonus::getDayStr(day));
        if (!holder) return nullptr;
        for (engine::Node* node : holder->children()) {
            if (auto* box = dynamic_cast<cc::UIAniBox*>(node)) return box;
        }
        return nullptr;
    }
    bool claimedMark(orv::UIFormDailybonus* form, int day) {
        cc::UIAniBox* c = cell(form, day);
        cc::UIBase* mark = c ? c->findChildByName("dailybonus", "or5") : nullptr;
        return mark && mark->isVisible();
    }
    bool toClaimMark(orv::UIFormDailybonus* form, int day) {
        cc::UIAniBox* c = cell(form, day);
        cc::UIBase* mark = c ? c->findChildByName("dailybonus", "or6") : nullptr;
        return mark && mark->isVisible();
    }
    // The shown buttons and marks, as a word per element.
    std::string looks(orv::UIFormDailybonus* form) {
        std::string out;
        for (const char* name : {"bt2", "bt3", "bt4", "bt5", "or16", "or18"}) {
            if (shown(form, name)) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    std::string countDown(orv::UIFormDailybonus* form) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, "tb2"));
        return label ? label->getString() : "?";
    }
};

TEST_F(DailybonusFormTest, ANewDayWithAVideoOffersBothClaimsAndShowsTheCycle) {
    sdk->rewardAdReady = true;
    prepare();
    bonus().proIdx = 2;
    auto* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(looks(form), "bt4 bt5");
    EXPECT_EQ(countDown(form), "00:00:00");
    EXPECT_EQ(form->getDayIndex(), 2);
    EXPECT_EQ(sdk->eventCount("sign_video_show"), 1);
    for (int day = 0; day < 7; ++day) {
        ASSERT_NE(cell(form, day), nullptr) << day;
        EXPECT_EQ(claimedMark(form, day), day < 2) << day;
        EXPECT_EQ(toClaimMark(form, day), day == 2) << day;
    }
    EXPECT_EQ(orv::UIFormDailybonus::getDayStr(7), "");
}

TEST_F(DailybonusFormTest, TheFreeClaimIsMadeOnlyWhenTheRewardIsConfirmed) {
    sdk->rewardAdReady = true;
    prepare();
    listen({"RefreshDBRedPoint"});
    auto* form = open();
    ASSERT_TRUE(click(child(form, "bt4")));
    orv::UIFormItemget* popUp = itemGet();
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->getCells().size(), 2u);
    EXPECT_EQ(popUp->getCells()[0], std::make_pair(cc::AnimationID(3, 10), 10));
    EXPECT_EQ(popUp->getCells()[1], std::make_pair(cc::AnimationID(3, 11), 2));
    // Nothing is claimed while the pop-up is open.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(bonus().proIdx, 0);
    EXPECT_FALSE(engine::Settings::instance().getBool("DailyBonusIsNormalGet"));

    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(props(1), 2);
    EXPECT_EQ(engine::Settings::instance().getInt("DailyBonusProIdx"), 1);
    EXPECT_TRUE(engine::Settings::instance().getBool("DailyBonusIsNormalGet"));
    EXPECT_FALSE(engine::Settings::instance().getBool("DailyBonusIsVideoGet"));
    EXPECT_EQ(engine::Settings::instance().getInt("DailyBonusLastDays"), Tools::getRealDays());
    engine::LocalTime next = time().clock().local(bonus().nextTime);
    EXPECT_EQ(next.day, 11);
    EXPECT_EQ(next.hour, 6);
    EXPECT_EQ(looks(form), "bt5 or16");
    EXPECT_TRUE(claimedMark(form, 0));
    EXPECT_TRUE(toClaimMark(form, 1));
    EXPECT_FALSE(toClaimMark(form, 0));
    frames().steps(2);
    EXPECT_EQ(heard["RefreshDBRedPoint"], 1);
    EXPECT_EQ(popUpCount("item_get"), 0);
}

TEST_F(DailybonusFormTest, TheVideoAfterTheFreeClaimGivesTheDayOnceMoreAndMovesNothing) {
    sdk->rewardAdReady = true;
    prepare();
    bonus().proIdx = 1;  // day 0 was claimed for free today
    bonus().isNormalGet = true;
    bonus().nextTime = time().clock().unixSeconds() + 3600;
    auto* form = open();
    EXPECT_EQ(form->getDayIndex(), 0);
    EXPECT_EQ(looks(form), "bt5 or16");
    EXPECT_EQ(countDown(form), "01:00:00");

    ASSERT_TRUE(click(child(form, "bt5")));
    EXPECT_EQ(sdk->eventCount("sign_video_click"), 1);
    EXPECT_FALSE(form->isVideoReady());
    EXPECT_EQ(UserDimension::_udd[UserDimension::VideosStarted], 1.0f);
    EXPECT_EQ(VelmSDK::pendingRewardKind(), 5);
    EXPECT_NEAR(ADsLogic::_showAdTime, static_cast<double>(time().clock().unixSeconds()), 1.0);
    EXPECT_EQ(looks(form), "bt5 or16");  // the buttons follow at the next tick
    frames().advance(1.0);
    EXPECT_EQ(looks(form), "bt3 or16 or18");  // while the video plays, the way out shows

    // The video pays out: the reward pops up once, undoubled.
    ADsLogic::onRewardAdResult(true, 5);
    frames().step();
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_EQ(itemGet()->getCells()[0].second, 10);
    const int64_t nextTime = bonus().nextTime;
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(props(1), 2);
    EXPECT_EQ(bonus().proIdx, 1);
    EXPECT_EQ(bonus().nextTime, nextTime);
    EXPECT_TRUE(engine::Settings::instance().getBool("DailyBonusIsVideoGet"));
    EXPECT_EQ(looks(form), "bt3");
}

TEST_F(DailybonusFormTest, AVideoAsTheFirstClaimDoublesTheRewardAndTakesBothClaims) {
    sdk->rewardAdReady = true;
    prepare();
    bonus().proIdx = 3;
    auto* form = open();
    form->getReward(true);
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_EQ(itemGet()->getCells()[0].second, 80);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 80);
    EXPECT_EQ(bonus().proIdx, 4);
    EXPECT_TRUE(bonus().isNormalGet);
    EXPECT_TRUE(bonus().isVideoGet);
    EXPECT_EQ(looks(form), "bt3");
}

TEST_F(DailybonusFormTest, WithoutAVideoTheVideoClaimIsHidden) {
    prepare();
    auto* form = open();
    EXPECT_EQ(looks(form), "bt4 or18");
    EXPECT_EQ(sdk->eventCount("sign_video_show"), 0);
}

TEST_F(DailybonusFormTest, ANewDayClearsTheFlagsAtBuildAndWhileTicking) {
    prepare();
    // Built after the next claim time passed, on a day whose free claim was taken.
    bonus().isNormalGet = true;
    bonus().isVideoGet = true;
    bonus().nextTime = time().clock().unixSeconds() - 10;
    auto* form = open();
    EXPECT_FALSE(engine::Settings::instance().getBool("DailyBonusIsNormalGet", true));
    EXPECT_FALSE(bonus().isVideoGet);
    EXPECT_EQ(looks(form), "bt4 or18");
    ui()->removeAllPopUpForm();
    frames().step();

    // Built before it: the count-down runs, and the next claim opening while open clears the flags.
    bonus().proIdx = 5;
    bonus().isNormalGet = true;
    bonus().nextTime = time().clock().unixSeconds() + 2;
    form = open();
    EXPECT_EQ(countDown(form), "00:00:02");
    EXPECT_EQ(looks(form), "bt3 or16 or18");
    time().advance(1);
    frames().advance(1.0);
    EXPECT_EQ(countDown(form), "00:00:01");
    time().advance(2);
    frames().advance(1.0);
    EXPECT_EQ(countDown(form), "00:00:01");  // keeps its last text
    EXPECT_FALSE(bonus().isNormalGet);
    EXPECT_EQ(looks(form), "bt4 or18");
    EXPECT_EQ(form->getDayIndex(), 5);
}

// Open across 06:00 after the day's free claim: the claims that open then pay the new day, once.
TEST_F(DailybonusFormTest, ClaimsAfterTheRolloverPayTheNewDay) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "by video" : "free");
        time().setLocal(2024, 3, 10, 12, 0, 0);
        sdk->rewardAdReady = true;
        prepare();
        neverClaimed();
        auto* form = open();
        ASSERT_TRUE(click(child(form, "bt4")));
        ASSERT_TRUE(confirmItemGet());  // day 0: 10 coins and two bombs
        frames().step();
        EXPECT_EQ(form->getDayIndex(), 0);  // the video would double day 0

        time().setLocal(2024, 3, 11, 6, 0, 1);
        frames().advance(1.0);
        EXPECT_EQ(form->getDayIndex(), 1);
        EXPECT_EQ(looks(form), "bt4 bt5");
        EXPECT_TRUE(claimedMark(form, 0));
        EXPECT_TRUE(toClaimMark(form, 1));
        EXPECT_FALSE(toClaimMark(form, 0));

        if (video) {
            ASSERT_TRUE(click(child(form, "bt5")));
            ADsLogic::onRewardAdResult(true, 5);
            frames().step();
        } else {
            ASSERT_TRUE(click(child(form, "bt4")));
        }
        ASSERT_NE(itemGet(), nullptr);
        ASSERT_TRUE(confirmItemGet());
        EXPECT_EQ(coins(), 10 + (video ? 40 : 20));  // day 1: 20 coins, doubled by the video
        EXPECT_EQ(props(1), 2);                      // day 0's bombs only once
        EXPECT_EQ(bonus().proIdx, 2);
        EXPECT_TRUE(claimedMark(form, 1));
        EXPECT_TRUE(toClaimMark(form, 2));
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

// "bt3" shows once no claim is left, and a tap on it closes the form.
TEST_F(DailybonusFormTest, TheWayOutShowsOnceNothingIsLeftToClaim) {
    struct Case {
        const char* name;
        bool video;  // a video ready when the form is built
        std::function<void(orv::UIFormDailybonus*)> claim;
    };
    const Case cases[] = {
        {"free claim, no video", false,
         [this](orv::UIFormDailybonus* form) {
             ASSERT_TRUE(click(child(form, "bt4")));
             ASSERT_TRUE(confirmItemGet());
         }},
        {"both claims", true,
         [this](orv::UIFormDailybonus* form) {
             ASSERT_TRUE(click(child(form, "bt4")));
             ASSERT_TRUE(confirmItemGet());
             ASSERT_TRUE(click(child(form, "bt5")));
             ADsLogic::onRewardAdResult(true, 5);
             frames().step();
             ASSERT_TRUE(confirmItemGet());
         }},
        {"free claim, the video failed", true,
         [this](orv::UIFormDailybonus* form) {
             ASSERT_TRUE(click(child(form, "bt4")));
             ASSERT_TRUE(confirmItemGet());
             ASSERT_TRUE(click(child(form, "bt5")));
             ADsLogic::onRewardAdResult(false, 5);
             frames().advance(1.0);  // the buttons follow at the next tick
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->rewardAdReady = c.video;
        prepare();
        neverClaimed();
        auto* form = open();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(shown(form, "bt3"));
        c.claim(form);
        frames().step();
        EXPECT_TRUE(shown(form, "bt3"));
        EXPECT_FALSE(shown(form, "bt4"));
        EXPECT_FALSE(shown(form, "bt5"));
        ASSERT_TRUE(click(child(form, "bt3")));
        EXPECT_FALSE(ui()->isPopUpForm(form));
        frames().step();
    }
}

// A claim stores the calendar day; the next launch compares it with the bonus day (06:00 to
// 06:00). A claim at 05:30 opens the next one at 06:00 the next morning, so a launch the morning
// after, just before 06:00, still finds the cycle going.
TEST_F(DailybonusFormTest, AClaimBeforeSixStoresTheCalendarDayTheNextLaunchComparesWith) {
    time().setLocal(2024, 3, 10, 5, 30, 0);
    prepare();
    auto* form = open();
    ASSERT_TRUE(click(child(form, "bt4")));
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(engine::Settings::instance().getInt("DailyBonusLastDays"), Tools::getRealDays());
    struct Launch {
        int day, hour, minute;
        int proIdx;
    };
    for (const Launch& l : {Launch{11, 7, 0, 1}, Launch{12, 5, 59, 1}, Launch{12, 6, 0, 0}}) {
        time().setLocal(2024, 3, l.day, l.hour, l.minute, 0);
        DBSystem::destroyInstance();
        DBSystem::getInstance()->load();
        EXPECT_EQ(bonus().getProIdx(), l.proIdx) << l.day << " " << l.hour << ":" << l.minute;
    }
}

TEST_F(DailybonusFormTest, TheLastDayOfTheCycleGoesBackToTheFirst) {
    prepare();
    bonus().proIdx = 6;
    auto* form = open();
    form->getReward(false);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(bonus().proIdx, 0);
    EXPECT_EQ(coins(), 70);
    for (int day = 0; day < 7; ++day) {
        EXPECT_TRUE(claimedMark(form, day)) << day;
        EXPECT_FALSE(toClaimMark(form, day)) << day;
    }
}

TEST_F(DailybonusFormTest, ASecondPopUpOfTheSameClaimGrantsNothing) {
    sdk->rewardAdReady = true;
    prepare();
    auto* form = open();
    form->getReward(false);
    form->getReward(false);
    form->getReward(true);  // a video paid out while the free claim's pop-up is open
    ASSERT_EQ(popUpCount("item_get"), 3);
    std::vector<orv::UIFormItemget*> popUps;
    for (cc::UIBase* p : ui()->getPopUpForms()) {
        if (auto* g = dynamic_cast<orv::UIFormItemget*>(p)) popUps.push_back(g);
    }
    for (orv::UIFormItemget* p : popUps)
        ASSERT_TRUE(click(p->findChildByName("item_get", "bt1")));
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(bonus().proIdx, 1);
    EXPECT_FALSE(bonus().isVideoGet);
    frames().step();
    EXPECT_EQ(popUpCount("item_get"), 0);
}

TEST_F(DailybonusFormTest, TheClaimOutlivesItsForm) {
    prepare();
    auto* form = open();
    form->getReward(false);
    ui()->removePopUpForm(form);
    frames().step();
    ASSERT_NE(itemGet(), nullptr);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(bonus().proIdx, 1);
    EXPECT_TRUE(bonus().isNormalGet);
}

// A table of three rows: days 3 to 6 show no cell, and their claim goes through granting nothing.
TEST_F(DailybonusFormTest, ADayTheTableLacksIsClaimedForNothing) {
    prepare(3);
    bonus().proIdx = 5;
    auto* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_NE(cell(form, 2), nullptr);
    EXPECT_EQ(cell(form, 3), nullptr);
    ASSERT_TRUE(click(child(form, "bt4")));
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_TRUE(itemGet()->getCells().empty());
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(bonus().proIdx, 6);
    EXPECT_TRUE(bonus().isNormalGet);
    EXPECT_EQ(looks(form), "bt3 or16 or18");
}

TEST_F(DailybonusFormTest, WithoutTheRewardPopUpNothingIsClaimed) {
    prepare(3, false);
    bonus().proIdx = 1;
    auto* second = open();
    second->getReward(false);  // a row, but no reward pop-up: it counts as closed
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(bonus().proIdx, 1);
    EXPECT_EQ(looks(second), "bt4 or18");
}

}  // namespace
