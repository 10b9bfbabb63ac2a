// A whole level played headless: the pre-level form starts it, the game scene's HUD builds the play
// layer, one real shot wins it, and the win form ends it. What the player data, the missions, the
// achievements and the league hold afterwards is checked value by value, and a replay of the level
// lands on the same score.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <algorithm>
#include "LevelFlowFixture.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/files.h"

#include "app/ads/ADsLogic.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormStandby.h"
#include "forms/level/UIFormWin.h"
#include "gameplay/score/NewScoreProgress.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/SettingsKeys.h"

namespace {

using levelflowtest::LevelFlowFixture;

// One blue ball takes the last blue pair: won with the shots left fired off for 300 each.
const char* kWinLevel =
    "level\nformat 4\nstars 100 500 5000\npreset 1 6 6\nshots 5\ngrid\n. . . . . 1 1 . . . .\nend\n";

// The same with one shot.
const char* kLastShotLevel =
    "level\nformat 4\nstars 100 500 5000\npreset 1 6 6\nshots 1\ngrid\n. . . . . 1 1 . . . .\nend\n";

// Achievements 0 to 16, each summing its values from level 1 on, with one stage at 1000.
std::string achievementRows() {
    std::string rows = "  fields title:text text:text icon2:pair icon3:pair kind:int unlock:int\n";
    for (int id = 0; id <= 16; ++id)
        rows += "  row \"a" + std::to_string(id) + "\" \"\" 1,1 1,1 0 1 link 13 0 0\n";
    return rows;
}
const char* kAchievementStages = R"(  fields threshold:int i1:pair i2:pair t3:text t4:text i5:pair number:text
  row 1000 4,1 -1,-1 "Many" "Many" -1,-1 "")";

class LevelFlowTest : public LevelFlowFixture {
protected:
    // The chamber of the shooter once it sits on "or47" (the layout's shooter place).
    static constexpr engine::Vec2 kChamber{360, 400};

    void SetUp() override {
        LevelFlowFixture::SetUp();
        orv_test::loadLevels(roots(), 3, 3, levelText);
        // The rope above the board and the bubble frames come from the sample sheets (added after
        // the level set, whose sample file would otherwise come first).
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/imgs.plist"));
        loadTables({{12, achievementRows()}, {13, kAchievementStages}});
        setUpScene();
        remote("achievement_open", R"({"show":true})");
        remote("race_open_level", R"({"show":true,"level":1})");
        remote("task_open_level", R"({"show":true,"level":1})");
        AchievementSystem::getInstance()->load();
        player().setTopLevelId(1);
        player().isFirstTry = true;
        player().setItem(6, 2);
        // The league counts passed levels; the daily missions collect red (normal) and blue (hard).
        RankSystem::getInstance()->type = RankSystem::TaskLevels;
        MissionSystem* missions = MissionSystem::getInstance();
        missions->isMissionOpen = true;
        missions->dMission = {0, 0, 0};
        missions->setNMission({0, 0});
        missions->setHMission({0, 0});
    }

    static engine::Vec2 aimPoint(float degrees) {
        const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        return kChamber + engine::Vec2(static_cast<float>(300.0 * std::cos(a)),
                                       static_cast<float>(-300.0 * std::sin(a)));
    }

    // The pre-level form of the level, as the map's level button opens it.
    orv::UIFormStandby* openStandby(int level) {
        auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->popUpFormByName("standby", false));
        if (standby) standby->initWithLevelId(level, "");
        frames().steps(2);
        return standby;
    }

    bool readyToShoot() {
        GameLayer* l = layer();
        return l && l->stateMachine->getCurrentState() == l->stateMachine->getWaitingState() &&
               l->isTouchOn() && l->gameState == GameLayer::kPlaying;
    }

    // Straight up from the chamber, then until the win form is up.
    orv::UIFormWin* shootAndWin() {
        if (!frames().runUntil([this] { return readyToShoot(); }, 600)) return nullptr;
        input().press(aimPoint(270));
        input().release(aimPoint(270));
        frames().runUntil([this] { return topPopUp<orv::UIFormWin>("win") != nullptr; }, 3000);
        return topPopUp<orv::UIFormWin>("win");
    }

    // From the pre-level form of the level to its win form.
    orv::UIFormWin* playToWin(int level, const std::string& date = "") {
        auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->popUpFormByName("standby", false));
        if (!standby) return nullptr;
        standby->initWithLevelId(level, date);
        if (!click(standby->getStartButton())) return nullptr;
        frames().step();
        if (!layer()) return nullptr;
        finishEnterAnimation();
        return shootAndWin();
    }

    // Closes the win form towards the main menu, whose scene then hosts the next pre-level form.
    void backToMenu() {
        orv::UIFormWin* win = topPopUp<orv::UIFormWin>("win");
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(click(child(win, "bt4")));
        frames().steps(3);
        ASSERT_EQ(hud(), nullptr);
        ui()->initUISystem(context().scenes().running());
    }

    int achievement(int id) { return AchievementSystem::getInstance()->archives[id].total; }

    const char* levelText = kWinLevel;
};

class LastShotFlowTest : public LevelFlowTest {
protected:
    LastShotFlowTest() { levelText = kLastShotLevel; }
};

TEST_F(LevelFlowTest, ALevelGoesFromThePreLevelFormThroughTheHudToTheWinForm) {
    orv::UIFormStandby* standby = openStandby(1);
    ASSERT_NE(standby, nullptr);
    // The five-extra-shots box is ticked, then the single layout's start button of difficulty 0.
    ASSERT_NE(child(standby, "bt3"), nullptr);
    dynamic_cast<orv::LocalCheckBox*>(child(standby, "bt3"))->setChecked(true);
    ASSERT_EQ(standby->getStartButton(), child(standby, "bt5"));
    ASSERT_TRUE(click(standby->getStartButton()));
    frames().step();

    // The game scene runs with its HUD on level 1; the box took one prop.
    orv::UIFormGame* form = hud();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->parent(), form);
    EXPECT_EQ(form->getLevel(), 1);
    EXPECT_EQ(game().currentLevel, 1);
    EXPECT_EQ(player().getUserPropNumber(6), 1);
    ASSERT_NE(form->getScoreProgress(), nullptr);
    EXPECT_EQ(form->getScoreProgress()->parent(), child(form, "or7"));

    finishEnterAnimation();
    // Five shots and the five the box gave; the pre-level prop counted for its achievement.
    EXPECT_EQ(layer()->remainingbubble, 10);
    EXPECT_EQ(form->preLevelPropsUsed, 1);
    EXPECT_EQ(achievement(5), 1);

    orv::UIFormWin* win = shootAndWin();
    ASSERT_NE(win, nullptr);
    // One shot took the blue pair; the nine left were fired off for 300 each: 100 + 2700.
    const int score = layer()->getScore();
    EXPECT_EQ(score, 2800);
    EXPECT_EQ(layer()->getStarNum(), 2);
    EXPECT_EQ(text(win, "tb3"), "Level 1");
    EXPECT_EQ(text(win, "tb4"), "Score: 2800");

    // Player data: the best stars, the next top level, a fresh first try, the stock written back.
    EXPECT_EQ(player().getUserStar(1), 2);
    EXPECT_EQ(player().userRef->topLevelId, 2);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_TopLevelId), 2);
    EXPECT_TRUE(player().isFirstTry);
    EXPECT_TRUE(game().newLevelUnlocked);
    // League: one passed top level on a first try counts three times.
    EXPECT_EQ(RankSystem::getInstance()->ownCount, 3);
    EXPECT_EQ(RankSystem::getInstance()->lastGain, 1);
    EXPECT_TRUE(RankSystem::getInstance()->lastGainTripled);
    // Missions: two stars gained, no red, three blues, no time-limited count.
    EXPECT_EQ(MissionSystem::getInstance()->missionIncre, std::vector<int>({2, 0, 3, 0}));
    EXPECT_TRUE(MissionSystem::getInstance()->hasIncre);
    // Achievements: three matched, none dropped, a new top level, not three stars, the score, the
    // streak; shots were left when the level was won.
    EXPECT_EQ(achievement(0), 3);
    EXPECT_EQ(achievement(1), 0);
    EXPECT_EQ(achievement(7), 1);
    EXPECT_EQ(achievement(8), 0);
    EXPECT_EQ(achievement(9), 2800);
    EXPECT_EQ(achievement(10), 1);
    EXPECT_EQ(achievement(13), 0);

    // "Next" leads to the main menu (no direct next level is configured).
    ASSERT_TRUE(click(child(win, "bt1")));
    frames().steps(3);
    EXPECT_EQ(sceneRequests, std::vector<int>({3}));
}

TEST_F(LevelFlowTest, AReplayOfTheLevelLandsOnTheSameScore) {
    std::vector<int> scores;
    for (int round = 0; round < 2; ++round) {
        orv::UIFormStandby* standby = openStandby(1);
        ASSERT_NE(standby, nullptr);
        ASSERT_TRUE(click(standby->getStartButton()));
        frames().step();
        ASSERT_NE(layer(), nullptr) << round;
        finishEnterAnimation();
        ASSERT_NE(shootAndWin(), nullptr) << round;
        scores.push_back(layer()->getScore());
        // The replayed level is no longer the top level: it passes nothing new.
        EXPECT_EQ(player().userRef->topLevelId, 2) << round;
        backToMenu();
    }
    EXPECT_EQ(scores[0], 1300);
    EXPECT_EQ(scores[1], scores[0]);
    EXPECT_EQ(achievement(7), 1);
    EXPECT_EQ(achievement(10), 2);
}

// A mission index beyond its table is skipped: that mission counts nothing and gets no cell.
TEST_F(LevelFlowTest, AMissionIndexOutsideItsTableCountsNothing) {
    MissionSystem::getInstance()->setNMission({7, 0});
    orv::UIFormWin* win = playToWin(1);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(MissionSystem::getInstance()->missionIncre, std::vector<int>({2, 0, 3, 0}));
    // Only the hard mission's blue cell.
    size_t cells = 0;
    for (engine::Node* node : child(win, "tb5")->children())
        cells += dynamic_cast<orv::UIFormItemlist*>(node) ? 1 : 0;
    EXPECT_EQ(cells, 1u);
    EXPECT_FALSE(shown(win, "tb2"));
}

// A level counts for the time-limited mission while its window is open when the HUD is built, or
// while its bar shows on the mission panel; a mark of an earlier level does not carry over.
TEST_F(LevelFlowTest, ALevelCountsForTheTimeLimitedMissionWhileItsWindowIsOpenOrItsBarShows) {
    struct Case {
        bool windowOpen;
        bool barShown;
        bool markedBefore;
        bool counted;
    };
    const Case cases[] = {
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, false},
        {false, false, false, false},
    };
    MissionSystem* missions = MissionSystem::getInstance();
    for (const Case& c : cases) {
        const int64_t now = time().clock().unixSeconds();
        missions->tStartTime = c.windowOpen ? now : now - 100;
        missions->tVisible = c.barShown;
        missions->tRunningAtLevelStart = c.markedBefore;
        game().currentLevel = 1;
        ASSERT_NE(openGame(), nullptr);
        EXPECT_EQ(missions->tRunningAtLevelStart, c.counted)
            << c.windowOpen << " " << c.barShown << " " << c.markedBefore;
    }
}

TEST_F(LevelFlowTest, WithoutOpenMissionsTheWinFormGetsNoItemRow) {
    MissionSystem::getInstance()->isMissionOpen = false;
    orv::UIFormWin* win = playToWin(1);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(child(win, "tb5")->children().empty());
    EXPECT_FALSE(MissionSystem::getInstance()->hasIncre);
}

// A star league counts the stars gained, once when the level is no first try.
TEST_F(LevelFlowTest, AStarLeagueCountsTheStarsGainedOnceAfterARetry) {
    RankSystem::getInstance()->type = RankSystem::TaskStars;
    player().isFirstTry = false;
    ASSERT_NE(playToWin(1), nullptr);
    EXPECT_EQ(RankSystem::getInstance()->ownCount, 2);
    EXPECT_FALSE(RankSystem::getInstance()->lastGainTripled);
}

// While the remote level of direct play is beyond the top level, "next" after the top level opens
// the next level at once.
TEST_F(LevelFlowTest, NextAfterTheTopLevelCanOpenTheNextLevelDirectly) {
    remote("pass_map_level", R"({"show":true,"level":5})");
    orv::UIFormWin* win = playToWin(1);
    ASSERT_NE(win, nullptr);
    orv::UIFormGame* first = hud();
    ASSERT_TRUE(click(child(win, "bt1")));
    frames().steps(3);
    EXPECT_TRUE(sceneRequests.empty());
    ASSERT_NE(hud(), nullptr);
    EXPECT_NE(hud(), first);
    EXPECT_EQ(hud()->getLevel(), 2);
    EXPECT_EQ(game().currentLevel, 2);
    EXPECT_EQ(game().lastWinStars, 0);
    EXPECT_FALSE(game().newLevelUnlocked);
    EXPECT_EQ(player().getUserStar(1), 2);
}

TEST_F(LevelFlowTest, AWonChallengeLeavesTheTopLevelTheLeagueAndTheMissionsAlone) {
    ChallengeSystem* calendar = ChallengeSystem::getInstance();
    calendar->isChallengeLevel = true;
    calendar->selectedLevel = 5;  // the second level of the three-level challenge set
    calendar->levelCount = 3;
    orv::UIFormWin* win = playToWin(5, "2026-12-05");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(hud()->getLevel(), 2);
    EXPECT_EQ(player().userRef->topLevelId, 1);
    EXPECT_EQ(player().getUserStar(1), 0);
    EXPECT_EQ(RankSystem::getInstance()->ownCount, 0);
    EXPECT_FALSE(MissionSystem::getInstance()->hasIncre);
    EXPECT_EQ(achievement(16), 1);
    EXPECT_EQ(achievement(9), 0);
    ASSERT_TRUE(click(child(win, "bt1")));
    frames().steps(3);
    EXPECT_EQ(sceneRequests, std::vector<int>({3}));
}

// Victory interval 3: the first two wins show nothing, the third asks for an interstitial and
// wraps the counter; the counters are stored when the HUD leaves.
TEST_F(LevelFlowTest, EveryThirdWinAsksForAnInterstitial) {
    remote("show_victory_ads", R"({"show":true,"level":[{"start_level":1,"end_level":20,"times":3}]})");
    player().isFirstPurchase = true;
    ADsLogic::_showAdTime = -1e9;
    auto interstitials = [this] {
        return std::count(sdk->adCalls.begin(), sdk->adCalls.end(), "showFullAd(passlevel)");
    };
    for (int win = 1; win <= 3; ++win) {
        orv::UIFormWin* form = playToWin(1);
        ASSERT_NE(form, nullptr) << win;
        EXPECT_EQ(hud()->getWinCounter(), win % 3) << win;
        EXPECT_EQ(interstitials(), win == 3 ? 1 : 0) << win;
        backToMenu();
    }
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_PlayWinTimes), 0);
    EXPECT_EQ(player().playWinTimes, 0);
}

TEST_F(LastShotFlowTest, WinningWithTheLastShotCountsAWinWithNoShotLeft) {
    orv::UIFormStandby* standby = openStandby(1);
    ASSERT_NE(standby, nullptr);
    ASSERT_TRUE(click(standby->getStartButton()));
    frames().step();
    finishEnterAnimation();
    ASSERT_NE(shootAndWin(), nullptr);
    EXPECT_EQ(layer()->remainingbubble, 0);
    EXPECT_EQ(achievement(13), 1);
    // No shot to fire off: the three blues alone, one star.
    EXPECT_EQ(layer()->getScore(), 100);
    EXPECT_EQ(player().getUserStar(1), 1);
}

}  // namespace
