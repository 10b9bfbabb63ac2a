// The map forms' entry queue: what a visit queues and in which order, the side effects of filling
// it (first-open flags, check days, versions and their gift, prompt counts), the rules of the rating
// prompt and of versions, and the dispatcher: one pop-up at a time on the 0.1 s timer, touch off from
// the first marker to the last, entries that cannot be built, the win-streak rise and the count-down
// label.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "MapQueueFixture.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/clock.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/menu/MapFormCommon.h"
#include "forms/menu/UIFormVersionUpdateGift.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/DBSystem.h"
#include "player/MissionSystem.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

using Queue = std::vector<std::string>;

// Each test sets the player, remote switches and systems first and then calls runMapA, because a
// visit fills the queue while the form is built and later changes do not alter it. The queue can
// therefore be read before any frame is stepped. It is a vector worked from its back:
// "NewMainUITouchClose" goes first and "NewMainUITouchOpen" last, so the expected lists read in
// the reverse of the order on screen. Tests of the dispatcher then step frames, by hand or through
// drainQueue.
class MapQueue : public menutest::MapQueueFixture {
protected:
    // The running version is static and would stay set for the next test in the process, where it
    // could queue an update entry or a gift. It is cleared before the base fixture takes its
    // systems down.
    void TearDown() override {
        SDKConfig::version.clear();
        MapQueueFixture::TearDown();
    }
    // A league table whose race is over.
    static void finishedLeague() {
        // The countdown is measured from receivedTime, so 10 seconds counted from second 0 have
        // long run out on the test clock. The table needs entries, since an empty one queues no
        // "rank" even for a finished race.
        RankSystem* league = RankSystem::getInstance();
        league->table = {RankInfo{"a", 9, "", {}}, RankInfo{"me", 4, "", {}}};
        league->countdown = 10;
        league->receivedTime = 0;
    }
    // The streak feature open at level 1, its daily window open all day but the last hour.
    void openStreak() { remote("show_streak", R"({"show":true,"level":1,"start_time":23,"end_time":24})"); }

    // AchievementSystem::rows is only a pointer to this vector, so the rows must outlive the
    // system. As a member they do: TearDown destroys the system before the fixture's members go.
    std::vector<orv::AchievementData> achievementRows;
};

// The markers are no pop-ups, so drainQueue records nothing although both entries are taken. The
// touch state shows that they ran: off after the build, on again at the end.
TEST_F(MapQueue, AVisitWithNothingDueStillRunsTheTwoMarkers) {
    auto* form = runMapA();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "NewMainUITouchClose"}));
    EXPECT_FALSE(form->isTouchEnable());
    EXPECT_TRUE(drainQueue(form).empty());
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

// Level 20 meets several rules at once: it is a multiple of 10 for "freecoin", it lies above 8 for
// "dailybonus", and 20 - 5 = 15 is a multiple of the rating interval 3. The remaining entries come
// from the switches and systems set below.
TEST_F(MapQueue, AFullVisitQueuesEveryEntryInOrder) {
    player().setTopLevelId(20);
    game().newLevelUnlocked = true;
    MissionSystem::getInstance()->tInactive = true;
    MissionSystem::getInstance()->tRunningAtLevelStart = true;  // the window closed during the level
    MissionSystem::getInstance()->tActive = true;
    finishedLeague();
    remote("achievement_open", R"({"show":true})");
    // The login-days achievement is row 15, so the vector must reach past that index. Each row
    // unlocks at 15, below the player's level 20.
    achievementRows.resize(17);
    for (auto& row : achievementRows)
        row.unlockLevel = 15;
    AchievementSystem::getInstance()->rows = &achievementRows;
    openStreak();
    // Building the form raises this counter by one, so the visit below counts as the second and
    // the daily bonus may be queued.
    orv::UIFormMainMenuTemp::_enterMapTimes = 1;  // a second visit
    remote("rate_open", R"({"show":true,"start_level":5,"interval_level":3})");
    // Two separate comparisons follow from these versions: stored 1.2 against running 1.3 gives
    // "updateget", and running 1.3 against the remote 1.4 gives "update".
    player().newVer = "1.2";
    SDKConfig::version = "1.3";
    remote("new_version", R"({"show":true,"level":1,"times":2,"version":"1.4"})");
    const int coinsBefore = coins();

    auto* form = runMapA();
    EXPECT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "standby", "ShowTMissionUnlock", "t_mission",
                                        "rank", "achieve_s", "freecoin", "streak", "dailybonus", "enjoygame",
                                        "updateget", "update", "NewMainUITouchClose"}));
    // The side effects of filling.
    EXPECT_FALSE(MissionSystem::getInstance()->tInactive);  // the negation of the active flag
    EXPECT_FALSE(RankSystem::getInstance()->firstOpen);
    EXPECT_EQ(WinStreakSystem::getInstance()->lastCheckDays, Tools::getRealDays());
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_NewVer), "1.3");
    EXPECT_EQ(coins(), coinsBefore + 50);  // the update gift goes with the stored version
    EXPECT_EQ(player().versionTimes, 1);
    EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_VersionTimes), 1);
    AchievementSystem::getInstance()->rows = nullptr;

    // The paged menu's map page queues the same without the login achievement.
    auto* map = runMap<orv::UIFormMainMenu>();
    ASSERT_NE(map, nullptr);
    for (const std::string& entry : map->_popUpQueue)
        EXPECT_NE(entry, "achieve_s");
}

TEST_F(MapQueue, TheDailyBonusWaitsForTheSecondVisitAboveLevelEight) {
    player().setTopLevelId(9);
    // Without a bonus to collect, the two negative checks would pass for the wrong reason.
    ASSERT_TRUE(DBSystem::getInstance()->canCollected());
    auto has = [](const Queue& q, const char* e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    // SetUp puts the visit counter at 0 and each runMapA is a new visit, so this one is the first
    // and the next line the second. The last check is a third visit, where only level 8 can keep
    // the bonus out.
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "dailybonus"));  // the first map of the process
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "dailybonus"));
    player().setTopLevelId(8);
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "dailybonus"));
}

TEST_F(MapQueue, FreeCoinsFollowAWinThatMakesTheTopLevelAMultipleOfTen) {
    // No frame is stepped between the visits, so the "standby" entry never opens and the flag,
    // which its opening clears, stays set until the test clears it.
    game().newLevelUnlocked = true;
    auto has = [](const Queue& q, const char* e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    player().setTopLevelId(11);  // level 10 won
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "freecoin"));
    player().setTopLevelId(10);  // level 9 won
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "freecoin"));
    game().newLevelUnlocked = false;
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "freecoin"));
}

TEST_F(MapQueue, TheLeagueResultShowsAtItsOpenLevelOnce) {
    remote("race_open_level", R"({"show":true,"level":12})");
    player().setTopLevelId(12);
    RankSystem::getInstance()->table = {RankInfo{"a", 9, "", {}}};
    // The race still has an hour to run, so the first "rank" can come only from the first-open
    // flag. That visit stores the flag as false, and the second visit at the same level queues
    // nothing.
    RankSystem::getInstance()->countdown = 3600;
    RankSystem::getInstance()->receivedTime = engine::clock().unixSeconds();
    auto has = [](const Queue& q, const char* e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "rank"));
    EXPECT_FALSE(readSetting(SettingsKeys::Rank_FirstOpen));
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "rank"));
    // A finished race shows at any level from the open level on.
    player().setTopLevelId(30);
    finishedLeague();
    // The first-open flag is already used up here, so the finished race alone brings the entry
    // back.
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "rank"));
    // Without league entries nothing is queued.
    RankSystem::getInstance()->table.clear();
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "rank"));
}

TEST_F(MapQueue, TheRatingPromptFollowsItsStartAndInterval) {
    struct Case {
        int start, interval;
        std::vector<int> due, notDue;
    };
    // A prompt is due at the start level and then at whole intervals above it: with 5 and 3, level
    // 11 is due (11 - 5 = 6) and level 10 is not (5). Interval 0 leaves only the start level and
    // must not be divided by. A negative interval works like its positive value, and levels below
    // the start are never due.
    const std::vector<Case> cases = {
        {5, 3, {5, 8, 11, 26}, {4, 6, 7, 9, 10}},
        {5, 0, {5}, {4, 6, 8, 10}},
        {5, -3, {5, 8}, {6, 4}},
    };
    for (const Case& c : cases) {
        for (int top : c.due)
            EXPECT_TRUE(orv::mapform::ratingDue(top, c.start, c.interval)) << top << " / " << c.interval;
        for (int top : c.notDue)
            EXPECT_FALSE(orv::mapform::ratingDue(top, c.start, c.interval)) << top << " / " << c.interval;
    }
    // The distance is 2147483653, beyond a 32-bit int, and leaves 3 when divided by 10. The next
    // line has the widest possible distance, 4294967295, which interval 1 divides.
    EXPECT_FALSE(orv::mapform::ratingDue(5, INT_MIN, 10));  // 5 - INT_MIN does not overflow
    EXPECT_TRUE(orv::mapform::ratingDue(INT_MAX, INT_MIN, 1));
    // Only after a win and while the switch is on.
    player().setTopLevelId(8);
    auto has = [](const Queue& q, const char* e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    remote("rate_open", R"({"show":true,"start_level":5,"interval_level":3})");
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "enjoygame"));
    game().newLevelUnlocked = true;
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "enjoygame"));
    remote("rate_open", R"({"show":false,"start_level":5,"interval_level":3})");
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "enjoygame"));
}

TEST_F(MapQueue, VersionsCompareAsDotSeparatedNumbers) {
    struct Order {
        const char* a;
        const char* b;
        bool less;
    };
    // Parts are compared as numbers from the left, so 1.10 is above 1.9 and 1.02 equals 1.2. An
    // empty part counts 0 as well, which makes 1..3 equal to 1.0.3. The two long values do not fit
    // in 64 bits, so their order must not depend on converting them to an integer.
    const Order orders[] = {
        {"1.2", "1.3", true},     {"1.9", "1.10", true},
        {"1.10", "1.9", false},   {"1.2", "1.2.1", true},
        {"1.2.0", "1.2", false},  // a missing part counts 0
        {"1.2", "1.2.0", false},  {"", "1.0", true},
        {"", "0.0", false},       {"", "0.1", true},
        {"1.02", "1.2", false},   {"1.x", "1.0", false},  // a part that is no number counts 0
        {"1.x", "1.1", true},     {"1.2b", "1.1", true},
        {"2", "10", true},        {"99999999999999999999", "100000000000000000000", true},  // no overflow
        {"1..3", "1.0.3", false}, {"1.3", "1.3", false},
    };
    for (const Order& o : orders)
        EXPECT_EQ(orv::mapform::versionLess(o.a, o.b), o.less) << '"' << o.a << "\" < \"" << o.b << '"';

    struct Case {
        const char* name;
        std::string stored;
        std::string running;
        bool gift;
        std::string storedAfter;
    };
    // Only a rise from a stored version pays the gift. A first run stores the running version
    // without one, and a running version below the stored one leaves the higher value in place, so
    // going back to 1.9 and up to 1.10 again cannot pay twice.
    const std::vector<Case> cases = {
        {"first run", "", "1.2", false, "1.2"},          {"updated", "1.2", "1.3", true, "1.3"},
        {"1.10 after 1.9", "1.9", "1.10", true, "1.10"}, {"1.9 after 1.10", "1.10", "1.9", false, "1.10"},
        {"same version", "1.3", "1.3", false, "1.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is held both in the player and in the settings. Both start from the case's
        // value, so the checks below also notice a visit that updates just one of them.
        player().newVer = c.stored;
        writeSetting(SettingsKeys::UserDefault_NewVer, c.stored);
        SDKConfig::version = c.running;
        const int before = coins();
        const Queue queue = runMapA()->_popUpQueue;
        EXPECT_EQ(std::find(queue.begin(), queue.end(), "updateget") != queue.end(), c.gift);
        EXPECT_EQ(coins(), before + (c.gift ? 50 : 0));
        EXPECT_EQ(player().newVer, c.storedAfter);
        EXPECT_EQ(readSetting(SettingsKeys::UserDefault_NewVer), c.storedAfter);
    }
}

TEST_F(MapQueue, TheUpdateNoticeShowsWithinItsDailyCount) {
    SDKConfig::version = "1.3";
    remote("new_version", R"({"show":true,"level":3,"times":2,"version":"1.4"})");
    auto has = [](const Queue& q, const char* e) { return std::find(q.begin(), q.end(), e) != q.end(); };
    // With "times" at 2, the first two visits use up the count and the third queues nothing,
    // although level and version still fit.
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "update"));
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "update"));
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "update"));
    EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_VersionTimes), 2);
    // The count is cleared so that the refusal below is due to the level alone. It is not cleared
    // again: three refused visits follow, and the last check still finds the notice, so a refused
    // visit uses up none of the two.
    player().versionTimes = 0;
    player().setTopLevelId(2);  // below its level
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "update"));
    player().setTopLevelId(5);
    remote("new_version", R"({"show":true,"level":3,"times":2,"version":"1.3"})");  // not newer
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "update"));
    SDKConfig::version = "1.10";
    remote("new_version", R"({"show":true,"level":3,"times":2,"version":"1.9"})");  // older, not newer
    EXPECT_FALSE(has(runMapA()->_popUpQueue, "update"));
    remote("new_version", R"({"show":true,"level":3,"times":2,"version":"1.11"})");
    EXPECT_TRUE(has(runMapA()->_popUpQueue, "update"));
}

TEST_F(MapQueue, ThePopUpsShowOneAtATimeWithTouchOffUntilTheLastMarker) {
    player().setTopLevelId(20);
    game().newLevelUnlocked = true;
    // An interval of 0 makes the prompt due at level 20 only, which is the player's level here.
    // The daily bonus stays out because this is the first visit.
    remote("rate_open", R"({"show":true,"start_level":20,"interval_level":0})");
    auto* form = runMapA();
    ASSERT_EQ(form->_popUpQueue,
              (Queue{"NewMainUITouchOpen", "standby", "freecoin", "enjoygame", "NewMainUITouchClose"}));
    EXPECT_FALSE(form->isTouchEnable());  // from the map's set-up

    // The unlock walk, then one entry per 0.1 s tick while no pop-up is open.
    ASSERT_TRUE(frames().runUntil([&] { return ui()->isPopUpFormExit(); }));
    EXPECT_EQ(ui()->getTopPopUpForm()->getFormName(), "enjoygame");
    EXPECT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "standby", "freecoin"}));
    frames().advance(1.0);  // the open pop-up holds the queue
    // The touch marker and "enjoygame" have been taken; the three entries left must not shrink
    // while the pop-up is open, though a second spans about ten ticks.
    EXPECT_EQ(form->_popUpQueue.size(), 3u);
    EXPECT_EQ(popUpCount("freecoin"), 0);
    ui()->removePopUpForm(ui()->getTopPopUpForm());
    frames().advance(0.05);
    EXPECT_EQ(popUpCount("freecoin"), 0);  // the next tick has not come yet
    frames().advance(0.1);
    EXPECT_EQ(popUpCount("freecoin"), 1);
    EXPECT_FALSE(form->isTouchEnable());

    // "freecoin" is still open when draining starts, so it is recorded first. "standby" comes last
    // because it sits next to the closing marker at the front of the vector.
    EXPECT_EQ(drainQueue(form), (Queue{"freecoin", "standby"}));
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(MapQueue, AnEntryWhoseFormCannotBeBuiltLetsTheNextFollow) {
    SDKConfig::version = "1.3";
    remote("new_version", R"({"show":true,"level":1,"times":2,"version":"1.4"})");
    game().newLevelUnlocked = true;
    auto* form = runMapA();
    ASSERT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "standby", "update", "NewMainUITouchClose"}));
    // The failed entry is removed from the queue all the same. No pop-up is open after it, so a
    // later tick goes on to "standby" and then to the marker that gives touch back.
    EXPECT_EQ(drainQueue(form), (Queue{"standby"}));  // "update" has no layout here
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(MapQueue, EachTickShowsTheLeagueCountDown) {
    RankSystem::getInstance()->table = {RankInfo{"a", 9, "", {}}};
    RankSystem::getInstance()->countdown = 3600;
    RankSystem::getInstance()->receivedTime = engine::clock().unixSeconds();
    auto* form = runMapA();
    auto* label = dynamic_cast<cc::UILabelBase*>(form->findChildByName("map_a", "tb7"));
    // The timer keeps ticking after the queue is empty, and the label depends on that. The clock
    // is moved 61 s by hand, so 3600 - 61 = 3539 s remain, which is 58 minutes and 59 seconds.
    drainQueue(form);
    time().advance(61);
    frames().advance(0.2);
    EXPECT_EQ(label->getString(), RankSystem::getInstance()->getCntDown());
    EXPECT_EQ(label->getString(), "00:58:59");
}

TEST_F(MapQueue, AHigherStreakStageRisesAndClosesTheStreakForm) {
    openStreak();
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    auto* form = runMapA();
    ASSERT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "streak", "NewMainUITouchClose"}));
    // Same stage: the form stays for the player to close.
    ASSERT_TRUE(frames().runUntil([&] { return ui()->isPopUpFormExit(); }));
    auto* shown = dynamic_cast<orv::UIFormWinStreak*>(ui()->getTopPopUpForm());
    ASSERT_NE(shown, nullptr);
    frames().advance(3.0);
    EXPECT_TRUE(isOpen("streak"));
    ui()->removePopUpForm(shown);
    drainQueue(form);

    // A higher stage by levels: the rise, the stored stage moves up, the form closes 0.5 s later.
    tables({{1, featuretest::kItems}, {11, R"(  fields threshold:int icon1:pair icon2:pair
  row 2 20,0 21,0
  row 4 20,1 21,1
  row 6 20,2 21,2)"}});
    // The reader is fetched after the new tables are loaded, since the fixture's own tables have
    // no streak table. Its three rows match stageCount, and 2 levels reach the first threshold of
    // 2 while the stored stage is still 0, hence state 2.
    streak->rdData = orv::RunDataManager::find<orv::RDWinStreakData>();
    streak->stageCount = 3;
    streak->stage = 0;
    streak->levels = 2;
    ASSERT_EQ(streak->getWSState(), 2);
    // The entry goes straight into the running form's empty queue, where the timer that is still
    // ticking picks it up. No new visit is needed.
    form->_popUpQueue.emplace_back("streak");
    ASSERT_TRUE(frames().runUntil([&] { return ui()->isPopUpFormExit(); }));
    shown = dynamic_cast<orv::UIFormWinStreak*>(ui()->getTopPopUpForm());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(streak->getWSState(), 0);  // updateStage right after the rise started
    // The rise (0.5 s and 50 frames), then 0.5 s more.
    frames().advance(1.2);
    EXPECT_TRUE(isOpen("streak"));
    frames().advance(0.8);
    EXPECT_FALSE(isOpen("streak"));
}

TEST_F(MapQueue, TheSingleMapMenuAnnouncesANewLoginDaysStage) {
    remote("achievement_open", R"({"show":true})");
    achievementRows.resize(17);
    for (auto& row : achievementRows)
        row.unlockLevel = 1;
    orv::AchievementData& login = achievementRows[15];
    login.thresholds = {2, 5};
    login.stageTexts3 = {"2 days", "5 days"};
    login.stageTexts4 = {"Loyal", "Devoted"};
    login.stageIcons1 = {cc::AnimationID(6, 1), cc::AnimationID(6, 2)};
    AchievementSystem* achievements = AchievementSystem::getInstance();
    achievements->rows = &achievementRows;
    achievements->today = Tools::getRealDays();
    achievements->lastLoginDays = achievements->today - 1;  // a following day
    // One day is already counted and the last login was yesterday, so this visit makes it 2 and
    // reaches the first threshold. The stage goes from 0 to 1, and the toast shows the texts at
    // index 0, "Loyal" and "2 days".
    achievements->archives[15].total = 1;
    listen({"RefreshUIAchieve"});

    auto* form = runMapA();
    ASSERT_EQ(form->_popUpQueue, (Queue{"NewMainUITouchOpen", "achieve_s", "NewMainUITouchClose"}));
    ASSERT_TRUE(frames().runUntil([&] { return ui()->isPopUpFormExit(); }));
    auto* toast = dynamic_cast<orv::UIFormAchievements*>(ui()->getTopPopUpForm());
    ASSERT_NE(toast, nullptr);
    auto label = [&](const char* name) {
        return dynamic_cast<cc::UILabelBase*>(toast->findChildByName("achieve_s", name))->getString();
    };
    EXPECT_EQ(label("tb1"), "Loyal");
    EXPECT_EQ(label("tb2"), "2 days");
    EXPECT_EQ(achievements->archives[15].stage, 1);
    frames().step();
    EXPECT_GE(heard["RefreshUIAchieve"], 1);

    // The next visit of the same day counts nothing more and opens nothing.
    ui()->removePopUpForm(toast);
    form = runMapA();
    EXPECT_EQ(drainQueue(form), Queue{});
    achievements->rows = nullptr;
}

TEST_F(MapQueue, TheBusyFlagHoldsTheQueue) {
    game().newLevelUnlocked = true;
    auto* form = runMapA();
    // The flag is set before the first frame, so not even the first touch marker is taken: all
    // three entries are still there after a second. Once it is cleared, the queue runs on without
    // a new visit.
    form->_isBusy = true;
    frames().advance(1.0);
    EXPECT_EQ(form->_popUpQueue.size(), 3u);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    form->_isBusy = false;
    EXPECT_EQ(drainQueue(form), Queue{"standby"});
}

}  // namespace
