/*
 * Runs the play layer on small boards written as text and checks what it builds, when it hands
 * control to the player and how it keeps shots, touch, score and statistics. A test usually sets
 * global state first (GameData, UserManager, RemoteConfig), then calls startLevel, which reads it,
 * and then finishEnterAnimation when it needs a board that has arrived and accepts touches.
 * Results are read from the board model, the bubble nodes and the form, which have to agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../../support/GameTables.h"
#include "PlayFixture.h"
#include "forms/level/UIFormTeach.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/LightingBubble.h"
#include "player/ChallengeSystem.h"
#include "player/SettingsKeys.h"

namespace {

constexpr const char* kFullRow = "1 2 3 4 5 6 1 2 3 4 5";

class GameLayerTest : public PlayFixture {};

// --- Board ---

TEST_F(GameLayerTest, BubbleNodesCarryTheirCellTagsAtTheCellCentres) {
    // In the board text a dot is an empty cell and an underscore a tile of type 0; the level still
    // counts two rows.
    startLevel("1 2 .\n3 _ 5");
    const BoardGeometry g = layer->geometry();
    for (IntCoord cell : {IntCoord{0, 0}, IntCoord{0, 1}, IntCoord{1, 0}, IntCoord{1, 2}}) {
        Bubble* bubble = layer->bubbleAt(cell);
        ASSERT_NE(bubble, nullptr) << cell.row << "," << cell.col;
        EXPECT_EQ(bubble->tag(), BoardGeometry::cellTag(cell));
        // Nodes are placed in the bubble layer, so their positions are local centres, without the
        // scroll offset.
        EXPECT_EQ(bubble->position(), g.localPosition(cell));
        EXPECT_EQ(bubble->getTypeId(), layer->levelModel->tileAt(cell).type());
    }
    // Empty cells and type 0 have no node.
    EXPECT_EQ(layer->bubbleAt({0, 2}), nullptr);
    EXPECT_EQ(layer->bubbleAt({1, 1}), nullptr);
    EXPECT_EQ(layer->rowCount, 2);
    EXPECT_EQ(layer->boardLeft, 5);
}

TEST_F(GameLayerTest, ShortLevelsSitOneRowLowerOnceTheBoardHasArrived) {
    startLevel(".\n.\n.\n.\n.\n.\n.\n.\n1");
    // The offset is set as soon as the level starts, while the bubble layer reaches the matching y
    // of -54 only at the end of the enter animation.
    EXPECT_EQ(layer->rowOffset, -1);
    finishEnterAnimation();
    EXPECT_NEAR(layer->bubbleLayer->y(), -54, 0.01);
    // Layer and bubble-layer centres differ by that row.
    EXPECT_EQ(layer->convertToWorldPosition(8, 0).y, layer->convertToLocalPosition(8, 0).y - 54);
}

// A board length and the time from the level's start until its board arrives.
struct EnterCase {
    int rows;
    double seconds;
};

class EnterAnimation : public PlayFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterAnimation, TouchComesBackWhenTheBoardArrives) {
    std::string board;
    for (int r = 0; r < GetParam().rows; ++r)
        board += "1\n";
    int ready = 0;
    startLevel(board.c_str());
    // The handler is added after startLevel, which sets the layer, and before the arrival, which
    // fires the delegate.
    layer->levelReadyDelegate += [&ready] { ++ready; };
    EXPECT_FALSE(layer->isTouchOn());
    const int arrival = static_cast<int>(std::lround(GetParam().seconds * 60));
    // Two frames of slack on each side absorb rounding: 1.395 s is 83.7 frames, rounded to 84, so
    // touch must be off after 82 frames and on after 86.
    frames().steps(arrival - 2);
    EXPECT_FALSE(layer->isTouchOn());
    EXPECT_EQ(ready, 0);
    frames().steps(4);
    EXPECT_TRUE(layer->isTouchOn());
    EXPECT_EQ(ready, 1);
    // The ready signal comes once per level; another second must not repeat it.
    frames().advance(1);
    EXPECT_EQ(ready, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, EnterAnimation,
                         ::testing::Values(EnterCase{1, 1.0}, EnterCase{20, 1.395}, EnterCase{40, 2.0}));

// --- Level ready ---

class LevelReady : public PlayFixture {
protected:
    // Both managers are singletons and would carry their contents over into the next test, so they
    // are dropped before the base fixture goes.
    void TearDown() override {
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        PlayFixture::TearDown();
    }
    // A tutorial entry for level 1.
    void tutorialForLevelOne() {
        // The first number of the pair comes back as the classID of the tutorial form's animation,
        // 4. The table has to be loaded before start().
        orv_test::loadGameTables({{8, "  fields level:int animation:pair\n  row 1 4,7"}});
    }

    // Counts the ready signals received since start() added its handler.
    int ready = 0;
    void start() {
        startLevel("1 2 3");
        layer->levelReadyDelegate += [this] { ++ready; };
        finishEnterAnimation();
    }
};

TEST_F(LevelReady, TheTutorialOfAFirstTryHoldsTheLevelUntilItGoes) {
    tutorialForLevelOne();
    orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormTeach>("teach");
    start();
    auto* tip = dynamic_cast<orv::UIFormTeach*>(ui()->getTopPopUpForm());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getAnimation().classID, 4);
    EXPECT_EQ(ready, 0);
    // The level waits for the form to run out; running it out a second time must not signal again.
    tip->runOutAction();
    EXPECT_EQ(ready, 1);
    tip->runOutAction();
    EXPECT_EQ(ready, 1);
}

TEST_F(LevelReady, WithoutAFirstTryOrATutorialFormTheLevelIsReadyAtOnce) {
    tutorialForLevelOne();
    // The table does hold an entry for level 1, yet with the flag cleared no pop-up opens and the
    // level does not wait.
    UserManager::getInstance()->isFirstTry = false;
    start();
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);
    EXPECT_EQ(ready, 1);
}

TEST_F(LevelReady, ATutorialThatCannotBeShownLeavesTheLevelReady) {
    tutorialForLevelOne();
    // A creator that returns null makes the form fail to open. The level must then signal ready
    // itself, since no form will ever run out to do it.
    ui()->registUICustomControlCreateFunc(
        "teach", "teach", [](cc::CustomControlCreateFuncParameters&&) -> cc::UIBase* { return nullptr; });
    start();
    EXPECT_EQ(ready, 1);
}

// --- Level start ---

TEST_F(GameLayerTest, PreLevelItemsAddShotsAndLightningAndAreReportedInOrder) {
    // Both flags are set before the start, which uses them up: they read false afterwards, so the
    // next level does not get the items again.
    GameData::getInstance()->preLevelLightning = true;
    GameData::getInstance()->preLevelExtraShots = true;
    startLevel("1 1 1 1\n2 2 2 2\n3 3 3 3\n4 4 4 4", {}, 20);
    // The extra shots add 5 to the level's own 20, in the layer's count as well as on the form.
    EXPECT_EQ(layer->remainingbubble, 25);
    EXPECT_EQ(form->getShownShots(), 25);
    EXPECT_FALSE(GameData::getInstance()->preLevelLightning);
    EXPECT_FALSE(GameData::getInstance()->preLevelExtraShots);
    const std::vector<std::pair<int, int>> reports{{6, 1}, {5, 1}};
    EXPECT_EQ(form->getAchievementReports(), reports);
    EXPECT_EQ(form->preLevelPropsUsed, 2);
    EXPECT_EQ(DcUtil::levelInfo.standbyProps[0], 1);
    EXPECT_EQ(DcUtil::levelInfo.standbyProps[1], 1);
    int lightning = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 11; ++c)
            lightning += layer->levelModel->tileAt(r, c).type() == 202;
    }
    EXPECT_EQ(lightning, 3);
}

TEST_F(GameLayerTest, LastLevelsGetTheRemoteMoveBonus) {
    RemoteConfig::loadDefaults(R"({"newlevel_move": {"show": true, "moves": 7}})");
    startLevel("1", {}, 20, 6800);
    // 6800 and 6799 lie on either side of the limit: the first gets 20 + 7 shots, the second keeps
    // its 20.
    EXPECT_EQ(layer->remainingbubble, 27);
    stage()->remove(layer);
    startLevel("1", {}, 20, 6799);
    EXPECT_EQ(layer->remainingbubble, 20);
}

TEST_F(GameLayerTest, StartingByNumberCountsTheEntryAndStartsTheStatistics) {
    // No level set is loaded, so the record is missing and nothing is built.
    layer = GameLayer::create();
    // The entry is counted and the statistics get their level number even though the start fails,
    // so both happen before the record is needed.
    EXPECT_FALSE(layer->initWith(form, 12));
    EXPECT_EQ(DcUtil::levelInfo.levelId, 12);
    EXPECT_EQ(UserManager::getInstance()->dailyEnterLevelTimes, 1);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_DailyEnterLevelTimes), 1);

    // A daily-challenge level is told apart in the statistics.
    ChallengeSystem::getInstance()->isChallengeLevel = true;
    GameLayer* challenge = GameLayer::create();
    challenge->initWith(form, 3);
    // The flag lives in a singleton, so it is cleared right after the start. The statistics number
    // is 100000 + 3, and the daily count goes on from 1 to 2.
    ChallengeSystem::getInstance()->isChallengeLevel = false;
    EXPECT_EQ(DcUtil::levelInfo.levelId, 100003);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_DailyEnterLevelTimes), 2);
}

TEST_F(GameLayerTest, NoRecordBuildsNothing) {
    layer = GameLayer::create();
    // The cast picks the overload that takes a level record instead of a number. On false the
    // model, shooter and bubble layer stay null, so callers must check the result before using
    // them.
    EXPECT_FALSE(layer->initWith(form, static_cast<const LevelMeta*>(nullptr)));
    EXPECT_EQ(layer->levelModel, nullptr);
    EXPECT_EQ(layer->battery, nullptr);
    EXPECT_EQ(layer->bubbleLayer, nullptr);
}

// --- Touch switching ---

TEST_F(GameLayerTest, TouchIsOnOnlyWhenEveryRequestToSwitchItOffIsMatched) {
    startLevel(kFullRow);
    finishEnterAnimation();
    ASSERT_TRUE(layer->isTouchOn());
    cc::UIBase* blocker = hud("or48");
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(blocker->isVisible());

    // Requests are counted: after two to switch off, one to switch on leaves touch off, and the
    // second restores it. The aim line, the blocker and the shooter's button follow the combined
    // state, not the single request.
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(false);
    EXPECT_TRUE(aimLine()->isTouchOff());
    EXPECT_TRUE(blocker->isVisible());
    ASSERT_NE(shooterElement("bt9"), nullptr);
    EXPECT_FALSE(shooterElement("bt9")->getEnableUserTouch());

    layer->setTouchEnabled(true);
    EXPECT_FALSE(layer->isTouchOn());
    EXPECT_TRUE(aimLine()->isTouchOff());
    EXPECT_TRUE(blocker->isVisible());

    layer->setTouchEnabled(true);
    EXPECT_TRUE(layer->isTouchOn());
    EXPECT_FALSE(aimLine()->isTouchOff());
    EXPECT_FALSE(blocker->isVisible());
    EXPECT_TRUE(shooterElement("bt9")->getEnableUserTouch());

    // A surplus request to switch on changes nothing; the next switch-off still counts.
    layer->setTouchEnabled(true);
    layer->setTouchEnabled(false);
    // If the surplus request had been counted, this switch-off would merely cancel it and touch
    // would still be on.
    EXPECT_FALSE(layer->isTouchOn());
}

TEST_F(GameLayerTest, ResetPosPlacesOnlyTheSlotsThatHoldABall) {
    startLevel(kFullRow, {1, 2, 3});
    finishEnterAnimation();
    Battery* shooter = battery();
    // Emptying the chamber makes resetPos meet a null main ball: it must skip that slot, yet still
    // move the second ball and the aim line.
    shooter->removeShootBall();
    Bubble* second = shooter->getSecondBall();
    shooter->resetPos({400, 300});
    EXPECT_EQ(shooter->getMainBall(), nullptr);
    EXPECT_EQ(shooter->position(), engine::Vec2(400, 300));
    // The places moved with the shooter: (40, -80) from where they were.
    EXPECT_EQ(shooter->getMainPos(), kChamber + engine::Vec2(40, -80));
    EXPECT_EQ(second->position(), kSecondPlace + engine::Vec2(40, -80));
    EXPECT_EQ(aimLine()->position(), shooter->getMainPos());
}

// --- Lightning prop ---

TEST_F(GameLayerTest, LightningPropTakesOneBubblePerRowInThreeRows) {
    startLevel("1 2 3\n4 5 6\n1 2 3\n4 5 6\n9 9 9");
    layer->useLightingProp(false);
    // Collects the distinct rows hit. Which three of the four bubble rows are taken is left open;
    // only the number is fixed.
    std::set<int> rows;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 11; ++c) {
            if (layer->levelModel->tileAt(r, c).type() != 202) continue;
            rows.insert(r);
            // The node has to be replaced along with the tile's type, or model and display would
            // disagree.
            EXPECT_NE(dynamic_cast<LightingBubble*>(layer->bubbleAt({r, c})), nullptr);
            EXPECT_EQ(layer->levelModel->tileAt(r, c).secondColor(), 0);
        }
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.count(4), 0u);  // rocks are never chosen
}

TEST_F(GameLayerTest, LightningPropFindsNothingOnABoardOfRocksAndCoveredBubbles) {
    // Every tile is either a rock or a bubble with something extra on it, so there is no candidate
    // and the board must render exactly as before.
    startLevel("9 9 1t1 2i 3p2 4l1");
    const std::string before = boardtext::render(*layer->levelModel, 1);
    layer->useLightingProp(true);
    EXPECT_EQ(boardtext::render(*layer->levelModel, 1), before);
}

// --- Results ---

TEST_F(GameLayerTest, StarsFollowTheThreeThresholds) {
    startLevel(kFullRow);
    // A threshold counts as reached when the score equals it: 99 gives no star, 100 gives one. The
    // first pair names its type so that the list's element type can be deduced.
    for (auto [score, stars] :
         {std::pair{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {5000, 3}}) {
        layer->setScore(score, false);
        EXPECT_EQ(layer->getStarNum(), stars) << score;
        EXPECT_EQ(form->getShownScore(), score);
    }
    // Green reads slot 5 of the tally; a colour with nothing destroyed reports 0.
    layer->destroyBallCounts[5] = 4;
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Green), 4);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Red), 0);
}

}  // namespace
