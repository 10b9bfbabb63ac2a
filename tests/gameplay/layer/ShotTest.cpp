// The shot's flight on the real play layer: bounces, the fire ball's burns, lasers, the combo, the
// fire-energy flight, and a shot that meets no bubble.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShotFixture.h"
#include "engine/services/audio.h"
#include "gameplay/action/DestroyItemLogic.h"
#include "gameplay/bubble/BubbleUtils.h"

namespace {

class ShotTest : public ShotFixture {
protected:
    // Plays asked for (the sound files are missing, so none starts).
    static size_t plays(const char* path) {
        size_t n = 0;
        for (const engine::AudioCall& call : engine::Audio::log().callsOf("play"))
            n += call.path == path ? 1 : 0;
        return n;
    }
};

TEST_F(ShotTest, ABallThatMeetsNoBubbleTakesTheNearestTopRowCell) {
    startShotLevel("6 . . . . . . . . . 5", {1, 6, 6});
    const ShotOutcome out = shoot(270);
    ASSERT_TRUE(out.settled);
    EXPECT_EQ(out.landing, IntCoord(0, 5));
    EXPECT_EQ(out.board, "6 . . . . 1 . . . . 5\n\n");
}

TEST_F(ShotTest, TheBounceSoundPlaysOncePerBounce) {
    startShotLevel("6 . . . . 2 2 . . . 5\n. . . . . 2\n. . . . . 1 1", {3, 6, 6});
    input().press(aimPoint(200));
    const size_t points = aimLine()->getPathPoints().size();
    ASSERT_GE(points, 2u);
    input().release(aimPoint(200));
    frames().step();
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(plays("sounds/ball_click_wall.mp3"), points - 1);
    EXPECT_EQ(plays("sounds/ball_shot.mp3"), 1u);
}

TEST_F(ShotTest, TheComboGrowsWithScoringShotsAndFallsBackToZero) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2\n. . . . . 1 1", {1, 6, 6});
    layer->combo = 2;
    ASSERT_EQ(shoot(270).score, 60);
    EXPECT_EQ(layer->combo, 3);
    EXPECT_FLOAT_EQ(form->getFireBarPercent(), 50);
    EXPECT_EQ(plays("sounds/ball_dead_3.mp3"), 1u);  // min(combo + 1, 7) at the landing
    // The red ball dealt next destroys nothing.
    ASSERT_EQ(shoot(270).score, 60);
    EXPECT_EQ(layer->combo, 0);
    EXPECT_FLOAT_EQ(form->getFireBarPercent(), 0);
}

// A lightning bubble next to the landing clears its row, which crosses the matched group: each bubble
// still dies and scores once.
TEST_F(ShotTest, LightningThroughTheMatchedGroupScoresEachBubbleOnce) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2\n. . . . . 1 1\n. . . . 202", {1, 6, 6});
    const ShotOutcome out = shoot(270);
    ASSERT_TRUE(out.settled);
    EXPECT_EQ(out.landing, IntCoord(3, 5));
    EXPECT_EQ(out.group, "3,5 2,5 2,6 3,4");
    EXPECT_EQ(out.score, 60);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Blue), 3);
}

TEST_F(ShotTest, AFireBallBurnsInTheOrderItReachesBubblesAndStopsAtABlackHole) {
    startShotLevel("6 . . . . 2 . . . . 5\n. . . . . 12\n. . . . . 3\n. . . . . 4", {201, 6, 6});
    input().press(aimPoint(270));
    input().release(aimPoint(270));
    frames().step();
    // The burns are queued as the ball leaves: lowest first, each later than the one before, and none
    // past the black hole in row 1 (which gets its burn, but survives it).
    std::vector<IntCoord> cells;
    std::vector<int> delays;
    for (const auto& a : layer->boardActions.list(GameBoardActionArray::kDestroyList)) {
        ASSERT_EQ(a->type, GameItemActionType::DeleteByFire);
        EXPECT_EQ(a->deleteType, GameLayer::FireBall);
        cells.push_back(a->coord);
        delays.push_back(a->delayFrames);
    }
    EXPECT_EQ(boardtext::renderCells(cells), "3,5 2,5 1,5");
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_LT(delays[0], delays[1]);
    EXPECT_LT(delays[1], delays[2]);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::FireBall), 1);
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(layer->score, 100);
    EXPECT_EQ(boardtext::render(*layer->levelModel, 4), "6 . . . . 2 . . . . 5\n. . . . . 12\n\n\n");
}

TEST_F(ShotTest, ALaserCatchesABallOfItsColourWithinItsRing) {
    // A blue laser of level 2 at (0, 5): ring 124, reach 155.
    startShotLevel("6 . . . . 1l2 . . . . 5", {1, 6, 6});
    const engine::Vec2 centre = layer->convertToWorldPosition(0, 5);
    for (const float distance : {154.0f, 156.0f}) {
        Bubble* ball = BubbleUtils::createBubble(1, -1, -1);
        layer->add(ball, 4);
        ball->setPosition(centre + engine::Vec2(0, -distance));
        std::vector<IntCoord> lasers;
        layer->levelModel->findLaser(lasers);
        EXPECT_EQ(layer->updateLaserChecked(lasers, ball), distance < 155.0f) << distance;
        if (ball->parent()) ball->detach(true);
    }
    // The caught ball drops off for 300; the laser took a new colour, and its bubble shows it.
    frames().step();
    EXPECT_EQ(layer->score, 300);
    const TileModel& laser = layer->levelModel->tileAt(0, 5);
    EXPECT_EQ(laser.get(Property::Laser), 2);
    EXPECT_NE(laser.type(), 1);
    ASSERT_NE(layer->bubbleAt({0, 5}), nullptr);
    EXPECT_EQ(layer->bubbleAt({0, 5})->getTypeId(), laser.type());
}

TEST_F(ShotTest, ACaughtBallEndsItsFlightOnceAndTheTurnGoesOn) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2\n. . . . . 1l 1", {1, 6, 6});
    input().press(aimPoint(270));
    input().release(aimPoint(270));
    // One more request to switch touch off, held through the whole turn: what is left of the stack at
    // the end shows that every other request was matched exactly once.
    layer->setTouchEnabled(false);
    ASSERT_TRUE(frames().runUntil([this] { return phase() == "falling"; }, 120));
    EXPECT_EQ(layer->childByName("motion"), nullptr);
    EXPECT_FALSE(layer->isScheduled("lasercheck"));
    ASSERT_TRUE(frames().runUntil([this] { return phase() == "waiting" && layer->boardStable; }, 600));
    frames().advance(1);
    EXPECT_EQ(layer->touchDisableStack.size(), 1u);
    EXPECT_EQ(layer->score, 300);
}

// A 100-row board: rows 0 to 98 full (no blue anywhere), row 99 as given.
std::string hundredRows(const std::string& lastRow) {
    std::string text;
    for (int r = 0; r < 99; ++r) {
        for (int c = 0; c < 11; ++c)
            text += std::to_string(2 + (r + 2 * c) % 5) + " ";
        text += "\n";
    }
    return text + lastRow + "\n";
}

// A blue ball straight at the centre of the bubble at (99, 5) from below: the cell it would take lies
// past the board.
TEST_F(ShotTest, OnAHundredRowBoardTheLandingStaysInsideTheBoard) {
    struct Case {
        std::string lastRow;
        IntCoord landing;
        int shotsUsed;
    };
    const Case cases[] = {
        // The nearest free cell beside the bubble hit, in row 99.
        {". . . . . 3", {99, 4}, -1},
        // No free cell beside it inside the board: the ball is lost and its shot given back.
        {"3 3 3 3 3 3 3 3 3 3 3", IntCoord::NPOS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRow);
        startShotLevel(hundredRows(c.lastRow).c_str(), {1, 2, 2}, 10);
        ASSERT_EQ(layer->rowCount, 100);
        const engine::Vec2 d = layer->convertToWorldPosition(99, 5) - kChamber;
        const float angle = static_cast<float>(std::atan2(-d.y, d.x) * 180.0 / 3.14159265358979323846);
        const ShotOutcome out = shoot(angle < 0 ? angle + 360 : angle);
        ASSERT_TRUE(out.settled);
        EXPECT_EQ(out.landing, c.landing);
        EXPECT_EQ(out.shotsUsed, c.shotsUsed);
        if (!c.landing.isNpos()) {
            EXPECT_EQ(layer->levelModel->tileAt(c.landing).type(), 1);
            EXPECT_NE(layer->bubbleAt(c.landing), nullptr);
        }
        layer->detach(true);
    }
}

// The fire-energy picture may arrive after the layer, or its action, is gone.
TEST_F(ShotTest, FireEnergyThatArrivesTooLateChangesNothing) {
    startShotLevel("6 . . . . 1f", {1, 6, 6});
    layer->doDeleteAtByCoverAt({0, 5});
    DestroyItemLogic::update(*layer);  // the picture sets off
    layer->boardActions.clear();
    frames().advance(0.6);
    EXPECT_EQ(layer->combo, 0);

    layer->doDeleteAtByCoverAt({0, 5});
    DestroyItemLogic::update(*layer);
    layer->detach(true);
    layer = nullptr;
    frames().advance(0.6);  // the picture lands on a form without its layer
}

}  // namespace
