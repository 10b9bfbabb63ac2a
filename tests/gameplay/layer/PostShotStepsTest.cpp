// The board steps after every shot: count-downs, water, flip gates, add-step bubbles, and the flight
// of a fly-ball bubble.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/FakeEffects.h"
#include "../board/BoardText.h"
#include "ShotFixture.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/Spine.h"
#include "testing/harness.h"

namespace {

class PostShotSteps : public engine::test::EngineTest {
protected:
    void TearDown() override {
        keep = nullptr;
        EngineTest::TearDown();
    }
    void board(const std::string& text) {
        layer = GameLayer::create();
        keep = layer;
        layer->levelModel = std::shared_ptr<LevelModel>(boardtext::parseModel(text));
        layer->rowCount = static_cast<int>(layer->levelModel->rows);
        layer->random->randSeed(3);
    }
    std::string rendered(int rows) const { return boardtext::render(*layer->levelModel, rows); }

    GameLayer* layer = nullptr;
    engine::Ptr<GameLayer> keep;
};

TEST_F(PostShotSteps, CountDownsTickInTheLowestTwelveRowsAndEndAsRock) {
    board("1d3 1d 1s2d");
    layer->tryCountdown();
    EXPECT_EQ(rendered(1), "1d2 9 9\n");
    // With rowCount 14 (the lowest bubbles in row 13) rows 14 to 3 tick, row 2 does not.
    std::string text;
    for (int r = 0; r < 14; ++r)
        text += (r == 2 || r == 3) ? "1d5\n" : "1\n";
    board(text);
    layer->tryCountdown();
    EXPECT_EQ(layer->levelModel->tileAt(2, 0).get(Property::Countdown), 5);
    EXPECT_EQ(layer->levelModel->tileAt(3, 0).get(Property::Countdown), 4);
}

TEST_F(PostShotSteps, WaterCreepsOneCellPerGroupAndOnlyAfterAShotThatDestroyedNothing) {
    // Two water groups: (0, 0)-(0, 1) has only stone around it, (0, 4) a free bubble at (0, 5).
    board("1w 1w 1t . 1w 2\n1t 1t");
    layer->shotDestroyed = true;
    layer->tryWaterSpread();
    EXPECT_EQ(rendered(2), "1w 1w 1t . 1w 2\n1t 1t\n");
    layer->shotDestroyed = false;
    layer->tryWaterSpread();
    // The first group tried every member and gave up; the second spread once.
    EXPECT_EQ(rendered(2), "1w 1w 1t . 1w 2w\n1t 1t\n");
    layer->tryWaterSpread();
    EXPECT_EQ(rendered(2), "1w 1w 1t . 1w 2w\n1t 1t\n");
}

TEST_F(PostShotSteps, GatesTurnEveryTurnAndAddStepsSwapFaces) {
    board("1p 1p2 1p3 40 41");
    layer->updateFlipProperty();
    layer->tryFlipAddStep();
    EXPECT_EQ(rendered(1), "1p2 1p 1p3 41 40\n");
    layer->updateFlipProperty();
    layer->tryFlipAddStep();
    EXPECT_EQ(rendered(1), "1p 1p2 1p3 40 41\n");
}

// ---- With nodes ----

class PostShotNodes : public ShotFixture {
protected:
    fakefx::SkeletonLibrary skeletons;
};

TEST_F(PostShotNodes, AClosingGateKillsItsLaserAndAnOpeningOneShowsIt) {
    skeletons.add("shiled", {{"001_show", 0.2f}, {"001_stand", 1.0f}, {"001_dead", 0.2f}});
    skeletons.add("gateball",
                  {{"open_stand", 1.0f}, {"close_stand", 1.0f}, {"open_show", 0.2f}, {"close_show", 0.2f}});
    startShotLevel("6 . . . . 1p1l 2p2l2", {6, 6, 6});
    ASSERT_EQ(layer->laserAnis.size(), 2u);
    cc::Spine* open = layer->laserAnis.at({0, 5});
    cc::Spine* closed = layer->laserAnis.at({0, 6});
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(closed->isVisible());
    layer->updateFlipProperty();
    auto* openSkeleton = dynamic_cast<fakefx::FakeSkeleton*>(open->getSkeletonAnimation());
    ASSERT_NE(openSkeleton, nullptr);
    EXPECT_EQ(openSkeleton->calls.back(), "skin 3");
    EXPECT_EQ(openSkeleton->playing(), "001_dead");
    EXPECT_TRUE(closed->isVisible());
    // The gate overlays follow: (0, 5) now shows a closed gate.
    Bubble* gate = layer->bubbleAt({0, 5});
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->getPropertyNode()->childByName("11_2"), nullptr);
    EXPECT_EQ(gate->getPropertyNode()->childByName("11_1"), nullptr);
}

// A group held up by a cloud alone: the cloud's count-down ends as rock after the shot, and the group
// falls before the turn ends, not at the next shot.
TEST_F(PostShotNodes, WhatACountDownLeavesHangingFallsBeforeTheTurnEnds) {
    startShotLevel("1 . . . . . . . . . 5\n\n. . . . . . . . 13d1 2", {6, 6, 6});
    const ShotOutcome out = shoot(270);
    ASSERT_TRUE(out.settled);
    EXPECT_EQ(out.board, "1 . . . . 6 . . . . 5\n\n\n\n");
    EXPECT_EQ(out.score, 600);
    EXPECT_EQ(layer->dropCount, 2);
    EXPECT_EQ(out.shotsUsed, -1);
    EXPECT_EQ(layer->bubbleAt({2, 8}), nullptr);
    EXPECT_EQ(layer->bubbleAt({2, 9}), nullptr);
}

// A count-down that ends turns its cell into a rock with no properties: its laser overlay goes, and
// a cell of a kind that had no node (type 8) shows the rock.
TEST_F(PostShotNodes, ACountDownThatEndsShowsTheRockAndTakesItsLaser) {
    skeletons.add("shiled", {{"002_show", 0.2f}, {"002_stand", 1.0f}, {"002_dead", 0.2f}});
    startShotLevel("1 . . . . . . . 1 1 5\n. . . . . . . . 2dl2 8d", {6, 6, 6});
    ASSERT_EQ(layer->laserAnis.count({1, 8}), 1u);
    const engine::Ptr<cc::Spine> overlay(layer->laserAnis.at({1, 8}));
    ASSERT_EQ(layer->bubbleAt({1, 9}), nullptr);
    ASSERT_TRUE(shoot(270).settled);
    for (const IntCoord cell : {IntCoord{1, 8}, IntCoord{1, 9}}) {
        EXPECT_EQ(layer->levelModel->tileAt(cell).type(), 9);
        Bubble* rock = layer->bubbleAt(cell);
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->getTypeId(), 9);
        EXPECT_EQ(rock->position(), layer->convertToLocalPosition(cell));
    }
    EXPECT_EQ(layer->laserAnis.count({1, 8}), 0u);
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(PostShotNodes, AFlyBallFliesThreeHundredPointsASecond) {
    startShotLevel("6 . . . . 2y", {6, 6, 6});
    Bubble* node = layer->bubbleAt({0, 5});
    ASSERT_NE(node, nullptr);
    // (0, 5) to (0, 0) is 310 points: a flight of 310 / 300 s.
    layer->levelModel->tile(0, 0)->data = layer->levelModel->tileAt(0, 5).data;
    bool arrived = false;
    layer->flyBall({0, 5}, {0, 0}, [&] { arrived = true; });
    EXPECT_EQ(node->tag(), BoardGeometry::cellTag(0, 0));
    frames().advance(1.0);
    EXPECT_FALSE(arrived);
    frames().advance(0.05);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(node->position(), layer->convertToLocalPosition(0, 0));
    EXPECT_EQ(node->z(), 0);
    // Without a node the flight is over at once.
    bool noNode = false;
    layer->flyBall({0, 7}, {0, 8}, [&] { noNode = true; });
    EXPECT_TRUE(noNode);
}

}  // namespace
