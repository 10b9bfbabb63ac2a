// The daily-mission panel: the targets, the open panel's display, the lock with its unlock bar, the
// pull-down and push-up moves, and the bars after a level with the continuation of the map form.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/services/settings.h"
#include "forms/feature/MissionRules.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace {

using featuretest::MissionFixture;
namespace rules = orv::missionrules;

// These rules need no panel or layout, so this suite uses plain TEST and passes every input by
// hand. Only the MissionPanelTest suites further down build the fixture.
TEST(MissionRules, TargetsGrowWithFinishedMissionsUpToTheirCaps) {
    struct Case {
        bool hard;
        // Takes the collect value of a mission row, not the row's index. 200 and 201 count bombs
        // and fire balls and have small targets, while the low values count bursts in hundreds or
        // thousands.
        int kind;
        int finished;
        int target;
    };
    // For normal bombs the target is 20 plus 2 per finished mission: 7 finished give 20 + 14 = 34,
    // and 20 finished give exactly 60. The last row passes a count of -4 and expects the same 500
    // as a count of 0, so a negative count must not lower the target.
    const Case cases[] = {
        {false, 200, 7, 34},  {false, 201, 25, 60}, {false, 200, 20, 60}, {false, 3, 0, 500},
        {false, 3, 21, 1500}, {true, 3, 0, 2000},   {true, 1, 20, 6000},  {true, 201, 10, 80},
        {true, 200, 30, 120}, {false, 5, -4, 500},
    };
    for (const Case& c : cases) {
        const int target =
            c.hard ? rules::hardTarget(c.kind, c.finished) : rules::normalTarget(c.kind, c.finished);
        EXPECT_EQ(target, c.target) << c.hard << " " << c.kind << " " << c.finished;
    }
}

// The arguments are slot, level and prop id. Goods are pairs of id and count, where id 0 is coins.
// The easy slot pays 2 coins at level 999 and 4 at level 1500, and level 1000 already belongs to
// the higher step.
TEST(MissionRules, RewardsGrowEveryThousandLevels) {
    using Goods = std::vector<orv::Goods>;
    // Goods are compared in order, id and count both, so a reward with the right items in another
    // order fails too.
    auto same = [](const Goods& a, const Goods& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id || a[i].count != b[i].count) return false;
        return true;
    };
    EXPECT_TRUE(same(rules::reward(rules::SlotEasy, 999, 2), Goods{{0, 2}, {2, 1}}));
    EXPECT_TRUE(same(rules::reward(rules::SlotEasy, 1500, 1), Goods{{0, 4}, {1, 1}}));
    EXPECT_TRUE(same(rules::reward(rules::SlotNormal, 1000, 2), Goods{{0, 6}, {2, 2}}));
    // The hard and time slots give both props, so the prop argument is passed as 0 and leaves no
    // entry of its own in the result.
    EXPECT_TRUE(same(rules::reward(rules::SlotHard, 1999, 0), Goods{{0, 8}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(same(rules::reward(rules::SlotTime, 5000, 0), Goods{{0, 5}, {1, 1}, {2, 1}}));
    // The number's parity picks the prop: the odd 7 gives prop 2 and the even 8 gives prop 1.
    EXPECT_EQ(rules::randomProp(7), 2);
    EXPECT_EQ(rules::randomProp(8), 1);
}

// drawType takes the number of rows, the type to avoid and the present type. The avoided type is
// the one in the other slot, so that the normal and the hard mission do not ask for the same row.
TEST(MissionRules, ANewTypeAvoidsTheOtherSlotsTypeAndAlwaysEnds) {
    // A fixed seed makes std::rand repeat the same sequence in each run, so a failure among the
    // 200 draws can be reproduced.
    std::srand(3);
    for (int i = 0; i < 200; ++i) {
        const int type = rules::drawType(5, 2, 4);
        EXPECT_NE(type, 2);
        EXPECT_GE(type, 0);
        EXPECT_LT(type, 5);
    }
    EXPECT_EQ(rules::drawType(1, 0, 3), 0);  // one row: taken although equal, and the draw ends
    EXPECT_EQ(rules::drawType(0, 0, 3), 3);  // no row: the type stays
}

// TEST_F uses the fixture class name as the suite name, so this empty subclass only gives the
// suite its own name.
class MissionPanelTest : public MissionFixture {};

TEST_F(MissionPanelTest, AnOpenPanelShowsTheMissionsCountsAndBars) {
    // The six values are the normal type, the hard type, then the easy, normal, hard and time
    // progress. Types are row indexes: normal row 1 is "Use bombs" and hard row 0 is "Burst sky
    // blue", whose collect value 3 gives the target 2000.
    openMissions({1, 0, 17, 250, 100, 0});
    missions().nFinishTimes = 7;  // "Use bombs": 20 + 2 x 7
    auto* panel = build();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isLockState());
    EXPECT_EQ(panel->getNMissionTarget(), 34);
    EXPECT_EQ(panel->getHMissionTarget(), 2000);
    EXPECT_EQ(text(panel, "tb5"), "17/20");
    EXPECT_EQ(text(panel, "tb8"), "34/34");  // a count above its target shows the target
    EXPECT_EQ(text(panel, "tb11"), "100/2000");
    EXPECT_EQ(text(panel, "tb18"), "0/1");
    EXPECT_EQ(text(panel, "tb7"), "Use bombs");
    EXPECT_EQ(text(panel, "tb10"), "Burst sky blue");
    EXPECT_EQ(text(panel, "tb17"), "Win a level");
    // 17 of 20 is 85 percent and 100 of 2000 is 5 percent. The normal bar gets 250 of 34, about
    // 735 percent, although its label is cut to 34/34.
    EXPECT_FLOAT_EQ(percent(panel, "or6"), 85.0f);
    EXPECT_GT(percent(panel, "or7"), 100.0f);  // kept unclamped; the bar shows it full
    EXPECT_FLOAT_EQ(percent(panel, "or8"), 5.0f);
    EXPECT_EQ(dynamic_cast<orv::LocalProgressBar*>(child(panel, "or6"))->getDirection(), 0);
    for (const char* name : {"or3", "or4", "or5", "bt1"})
        EXPECT_TRUE(shown(panel, name)) << name;
    for (const char* name : {"or9", "bt2", "or11"})
        EXPECT_FALSE(shown(panel, name)) << name;
    EXPECT_FALSE(missions().tVisible);
}

// A stored mission type outside its table names no mission: no bar, no count, nothing handed out.
TEST_F(MissionPanelTest, AMissionTypeOutsideItsTableHasNoBar) {
    openMissions({9, 1, 0, 5000, 0, 0});  // normal type 9 of 5 rows, far past any target
    // The increment of 5 belongs to the normal slot, the one without a row. It must neither start
    // a bar nor queue a reward, yet the continuation still has to run, or the map form would wait
    // forever.
    pendingIncrements({0, 5, 0, 0});
    auto* panel = build();
    EXPECT_FALSE(shown(panel, "or7"));
    EXPECT_FALSE(shown(panel, "tb8"));
    EXPECT_TRUE(shown(panel, "or8"));
    EXPECT_TRUE(shown(panel, "tb11"));
    panel->showIncreAni(counter(), 0);
    frames().advance(3.0);
    EXPECT_EQ(panel->getRewardMask(), 0);
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(text(panel, "tb14"), "");  // its bar never started
    EXPECT_EQ(called, 1);
}

TEST_F(MissionPanelTest, TheButtonsPullDownAndPushUpByTheTimeBar) {
    openMissions({0, 0, 0, 0, 0, 0});
    auto* panel = build();
    ASSERT_TRUE(click(child(panel, "bt1")));
    ASSERT_TRUE(click(child(panel, "bt2")));
    frames().advance(0.5);
    EXPECT_EQ(moves(panel), 1 + 2);  // actions 44 and 45
    // Whether or11 is visible at the click selects the pair of actions. The x position keeps its
    // earlier 3, so the new moves 4 and 8 bring it to 15.
    child(panel, "or11")->setVisible(true);
    ASSERT_TRUE(click(child(panel, "bt1")));
    ASSERT_TRUE(click(child(panel, "bt2")));
    frames().advance(0.5);
    EXPECT_EQ(moves(panel), 3 + 4 + 8);  // actions 212 and 213
}

TEST_F(MissionPanelTest, TheLockFillsItsBarTowardTheUnlockLevelAndGoesOn) {
    player().setTopLevelId(5);
    // The unlock level 12 comes from the remote text set in SetUp. The bar starts at the stored
    // progress, 3 of 12 or 25 percent, and not at the player's level 5.
    missions().unlockPro = 3;
    auto* panel = build();
    ASSERT_TRUE(panel->isLockState());
    EXPECT_TRUE(shown(panel, "or9"));
    EXPECT_FALSE(shown(panel, "or3"));
    EXPECT_FALSE(shown(panel, "bt1"));
    EXPECT_EQ(text(panel, "tb12"), "3/12");
    EXPECT_FLOAT_EQ(panel->getUnlockPercent(), 25.0f);
    EXPECT_FALSE(click(child(panel, "bt1")));  // the lock wires no buttons

    panel->showIncreAni(counter(), 5.0f);  // the delay is not used
    frames().steps(2);
    EXPECT_FLOAT_EQ(panel->getUnlockPercent(), 25.5f);  // 0.5 per frame from the next frame on
    // The same float expression as the level's share, about 41.67, because the next line compares
    // exactly. The last step has to stop on the target instead of passing it; from 25 at 0.5 per
    // frame that takes 34 frames, well within the 60.
    const float target = 5.0f / 12.0f * 100.0f;
    ASSERT_TRUE(frames().runUntil([&] { return panel->getUnlockPercent() == target; }, 60));
    frames().step();
    EXPECT_EQ(text(panel, "tb12"), "5/12");
    EXPECT_EQ(engine::Settings::instance().getInt("UserDefault_UnlockMissionPro"), 5);
    // The continuation follows the filled bar after a pause of between 0.3 and 0.5 seconds. Level
    // 5 is below 12, so the panel neither moves nor plays the opening sound.
    frames().advance(0.3);
    EXPECT_EQ(called, 0);
    frames().advance(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(moves(panel), 0);
    EXPECT_EQ(plays("sounds/mission_open.mp3"), 0u);
}

TEST_F(MissionPanelTest, ReachingTheUnlockLevelOpensTheLockWithItsEffect) {
    fakefx::EffectLibrary effects;
    effects.add("mission_open", 0.5);
    player().setTopLevelId(12);
    missions().checkMissionOpen(12);  // opens the missions and marks them just opened
    ASSERT_TRUE(missions().isFirstOpen);
    auto* panel = build();
    ASSERT_TRUE(panel->isLockState());  // built locked although the missions are open
    panel->showIncreAni(counter(), 0);
    // Even from an empty bar the fill needs only 200 frames at 0.5 percent each, so 400 is a
    // generous limit that ends the test if the bar stalls.
    ASSERT_TRUE(frames().runUntil([&] { return panel->getUnlockPercent() == 100.0f; }, 400));
    frames().step();
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(effects.made[0].node->parent(), child(panel, "or9"));
    EXPECT_EQ(plays("sounds/mission_open.mp3"), 1u);
    // The missions stay hidden while the effect plays over the lock; or3 and or9 change places
    // only when it ends.
    EXPECT_FALSE(shown(panel, "or3"));
    frames().advance(0.6);  // the effect ends: the missions appear and the panel pulls down
    EXPECT_TRUE(shown(panel, "or3"));
    EXPECT_FALSE(shown(panel, "or9"));
    EXPECT_EQ(text(panel, "tb5"), "0/20");
    EXPECT_EQ(called, 0);
    frames().advance(1.6);
    EXPECT_EQ(called, 1);
}

// No EffectLibrary is set up here, so "mission_open" has no effect whose end could be awaited. The
// panel must then open the missions directly, and still pull down, push up and run the
// continuation.
TEST_F(MissionPanelTest, WithoutTheUnlockEffectTheMissionsOpenAtOnce) {
    player().setTopLevelId(12);
    missions().checkMissionOpen(12);
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    ASSERT_TRUE(frames().runUntil([&] { return shown(panel, "or3"); }, 400));
    frames().advance(1.6);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(moves(panel), 1 + 2);
}

TEST_F(MissionPanelTest, AboveTheUnlockLevelTheLockFillsWithoutTheEffect) {
    fakefx::EffectLibrary effects;
    effects.add("mission_open", 0.5);
    // Level 30 of 12 would be 250 percent, so the bar has to stop at 100. The missions were never
    // marked as just opened, and the effect is registered so that an empty made list proves it was
    // not requested.
    player().setTopLevelId(30);
    missions().unlockPro = 1;
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    ASSERT_TRUE(frames().runUntil([&] { return called == 1; }, 400));
    EXPECT_EQ(panel->getUnlockPercent(), 100.0f);
    EXPECT_TRUE(effects.made.empty());
}

// Without pendingIncrements there is nothing to animate, so the delay argument counts here, unlike
// in the locked panel. The further 3 seconds show that the continuation runs once only and that no
// late move follows.
TEST_F(MissionPanelTest, NothingPendingRunsTheContinuationAfterTheDelayWithoutMoving) {
    openMissions({0, 0, 5, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0.5f);
    frames().advance(0.4);
    EXPECT_EQ(called, 0);
    frames().advance(0.2);
    EXPECT_EQ(called, 1);
    frames().advance(3.0);
    EXPECT_EQ(moves(panel), 0);
    EXPECT_EQ(called, 1);
}

TEST_F(MissionPanelTest, AnEasyIncrementFillsTheBarStoresTheValuesAndPushesUp) {
    openMissions({0, 1, 17, 0, 0, 0});
    // Increments are in the order easy, normal, hard, time. 17 + 2 = 19 stays one short of the
    // target 20, so the run ends without a reward.
    pendingIncrements({2, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 1);  // pulled down
    // The pending flag is already cleared while the bars are still to fill, so a second start
    // would not add the same increments again.
    EXPECT_FALSE(missions().hasIncre);
    EXPECT_EQ(panel->getRewardMask(), 0);
    frames().advance(0.5);
    EXPECT_EQ(text(panel, "tb13"), "+2");
    EXPECT_FLOAT_EQ(child(panel, "tb13")->scale(), 1.35f);
    frames().advance(0.5);
    EXPECT_FLOAT_EQ(child(panel, "tb3")->scale(), 1.36f);
    // 85 to 95 percent at 0.5 per frame: the count passes 18 on its way to 19.
    ASSERT_TRUE(frames().runUntil([&] { return text(panel, "tb5") == "18/20"; }, 30));
    // From 85 to 95 percent takes 20 frames, within the limit of 30. The label is worked out from
    // the moving bar, so it reads 18/20 at 90 percent.
    ASSERT_TRUE(frames().runUntil([&] { return panel->getEasyPercent() == 95.0f; }, 30));
    EXPECT_EQ(text(panel, "tb5"), "19/20");
    frames().advance(0.6);
    EXPECT_EQ(engine::Settings::instance().getString("UserDefault_EMission"), "0_19");
    EXPECT_EQ(called, 0);
    frames().advance(0.5);  // 2 s after the start the panel pushes up, then the callback runs
    EXPECT_EQ(moves(panel), 1 + 2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(plays("sounds/mission_complete.mp3"), 0u);
}

TEST_F(MissionPanelTest, ACompletedEasyMissionIsRewardedOnConfirmAndStartsAgain) {
    openMissions({0, 1, 19, 0, 0, 0});
    // 19 + 3 = 22 passes the target of 20. The label stops at 20/20, and the surplus 2 is dropped:
    // after the confirm the mission is stored with progress 0.
    pendingIncrements({3, 0, 0, 0});
    GameData::getInstance()->currentLevel = 40;
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    frames().step();
    // The mask and the queue are set in the first frame, long before the bar is full; the pop-up
    // itself waits for the animation.
    EXPECT_EQ(panel->getRewardMask(), orv::UIFormDMission::kEasyBit);
    EXPECT_EQ(panel->getRewardQueueSize(), 1u);  // queued at once
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    EXPECT_EQ(text(panel, "tb5"), "20/20");
    EXPECT_EQ(plays("sounds/mission_complete.mp3"), 1u);
    ASSERT_EQ(itemGet()->getCells().size(), 2u);
    EXPECT_EQ(itemGet()->getCells()[0].second, 2);
    frames().advance(3.0);
    EXPECT_EQ(moves(panel), 1);  // stays down until the reward is confirmed
    EXPECT_EQ(coins(), 0);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 2);
    // The easy reward's prop is drawn at random, so only the sum of both props can be checked.
    EXPECT_EQ(props(1) + props(2), 1);
    EXPECT_EQ(engine::Settings::instance().getString("UserDefault_EMission"), "0_0");
    EXPECT_EQ(text(panel, "tb5"), "0/20");
    EXPECT_EQ(percent(panel, "or6"), 0.0f);
    EXPECT_EQ(panel->getRewardMask(), 0);
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 1 + 2);
    EXPECT_EQ(called, 1);
    // With the queue empty and the reward confirmed, the timer that opens the pop-ups must be
    // gone.
    EXPECT_FALSE(panel->isScheduled(orv::UIFormDMission::kPopUpKey));
}

// The reward is added at the confirm: a second touch-end on the confirm before the pop-up has
// closed adds nothing more.
TEST_F(MissionPanelTest, ASecondConfirmOfAMissionRewardGrantsNothing) {
    openMissions({0, 1, 19, 0, 0, 0});
    pendingIncrements({1, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    // The first click starts to close the pop-up that owns this button, so the button is held
    // through a WeakNodeRef instead of a raw pointer. No frame runs between the clicks, and the
    // second must still reach the button for the test to mean anything.
    cc::WeakNodeRef<cc::UIBase> confirm(itemGet()->findChildByName("item_get", "bt1"));
    ASSERT_TRUE(click(confirm.get()));
    ASSERT_TRUE(click(confirm.get()));
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(props(1) + props(2), 1);
}

TEST_F(MissionPanelTest, TwoRewardsComeOneAfterTheOtherAndThePanelWaitsForBoth) {
    // Easy and hard complete on level 1500; the hard mission counts fire balls (target 40).
    openMissions({0, 1, 19, 0, 39, 0});
    pendingIncrements({1, 0, 2, 0});
    GameData::getInstance()->currentLevel = 1500;
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    EXPECT_EQ(itemGet()->getCells()[0].second, 4);  // the easy reward first
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 4);
    // The finished count rises when the mission completes: it is already 1 here, with the hard
    // reward still unconfirmed.
    EXPECT_EQ(missions().hFinishTimes, 1);
    frames().step();
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    // Three cells identify the hard reward, which has coins and both props; the easy one has two
    // cells.
    ASSERT_EQ(itemGet()->getCells().size(), 3u);
    frames().advance(1.0);
    EXPECT_EQ(moves(panel), 1);  // still down after the first confirmation
    ASSERT_TRUE(confirmItemGet());
    // Level 1500 pays 4 coins for the easy and 8 for the hard mission, 12 together. The hard
    // reward gives two of each prop and the easy one a random third kind of share, one more of
    // either, which makes 5.
    EXPECT_EQ(coins(), 12);
    EXPECT_GE(props(1), 2);
    EXPECT_GE(props(2), 2);
    EXPECT_EQ(props(1) + props(2), 5);
    EXPECT_EQ(plays("sounds/mission_complete.mp3"), 1u);
    // The next hard mission differs from the normal one and starts at 0.
    EXPECT_NE(missions().dMission[MissionSystem::HardKind], missions().dMission[MissionSystem::NormalKind]);
    EXPECT_EQ(missions().dMission[MissionSystem::HardProgress], 0);
    // The new type is random and the finished count has changed, so the expected target is read
    // from the panel.
    EXPECT_EQ(text(panel, "tb11"), "0/" + std::to_string(panel->getHMissionTarget()));
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 1 + 2);
    EXPECT_EQ(called, 1);
}

TEST_F(MissionPanelTest, ARewardWaitsWhileAnotherPopUpIsOpen) {
    openMissions({0, 1, 19, 0, 0, 0});
    pendingIncrements({1, 0, 0, 0});
    auto* panel = build();
    cc::UIBase* other = ui()->popUpFormByName("item_get", false);
    panel->showIncreAni(counter(), 0);
    frames().advance(4.0);
    // One pop-up is open both before and after the removal, so the count alone proves little. The
    // queue tells them apart: it keeps its entry while the other form is open and drops it once
    // the reward is shown.
    EXPECT_EQ(popUpCount("item_get"), 1);
    EXPECT_EQ(panel->getRewardQueueSize(), 1u);
    ui()->removePopUpForm(other);
    frames().advance(0.2);
    EXPECT_EQ(popUpCount("item_get"), 1);
    EXPECT_EQ(panel->getRewardQueueSize(), 0u);
}

TEST_F(MissionPanelTest, AMissionCompletedEarlierButNeverRewardedIsHandedOutToo) {
    // The normal mission (target 500) was stored complete with another bar's values, and its
    // reward was never confirmed; this level only adds stars.
    openMissions({0, 1, 5, 500, 0, 0});
    pendingIncrements({1, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    frames().step();
    EXPECT_EQ(panel->getRewardMask(), orv::UIFormDMission::kNormalBit);
    EXPECT_EQ(panel->getRewardQueueSize(), 1u);
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    EXPECT_EQ(missions().nFinishTimes, 0);  // counted when it completed
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 3);
    // The new normal type must avoid row 1, which the hard slot holds.
    EXPECT_NE(missions().dMission[MissionSystem::NormalKind], 1);
    EXPECT_EQ(missions().dMission[MissionSystem::NormalProgress], 0);
    frames().advance(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(moves(panel), 1 + 2);
}

class MissionPanelWithoutPopUpTest : public MissionFixture {
protected:
    // Set in the constructor because GoogleTest calls SetUp after it, and SetUp reads the flag
    // when it puts the layout together.
    MissionPanelWithoutPopUpTest() { withRewardPopUp = false; }
};

TEST_F(MissionPanelWithoutPopUpTest, TheRewardIsGivenAndThePanelGoesOn) {
    openMissions({0, 1, 19, 0, 0, 0});
    pendingIncrements({1, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    // No form named "item_get" exists to be confirmed, so the reward has to be added directly;
    // otherwise the panel would stay down and the continuation would never run.
    ASSERT_TRUE(frames().runUntil([&] { return called == 1; }, 400));
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(missions().dMission[MissionSystem::EasyProgress], 0);
}

TEST_F(MissionPanelTest, AConfirmAfterThePanelIsGoneStillGrants) {
    openMissions({0, 1, 19, 0, 0, 0});
    pendingIncrements({1, 0, 0, 0});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 300));
    // The panel leaves the stage while its reward is still open. The confirm must grant without
    // it, and the panel's continuation must not run afterwards.
    panel->removeFromParent();
    frames().step();
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(called, 0);
}

}  // namespace
