/*
 * Drives the game layer with simulated touches and reads back what aiming shows: the walked path,
 * the phase, the dimmed bubbles and the ghost on the landing cell. The tests share one small
 * board. A press or move updates the aim at once, while the shot waits for a frame step. Switches
 * such as useGuideMask are set before the press, since the press acts on them.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "gameplay/board/LevelModel.h"

namespace {

// A screen point straight above the shooter's chamber, far up the board.
constexpr engine::Vec2 kStraightUp{360, 1100};

class AimingTest : public PlayFixture {
protected:
    // Five rows, the lowest in columns 3 to 7 only.
    GameLayer* startAimLevel(std::vector<uint32_t> preset = {6, 6, 6}) {
        // Each line of the text is a row and "." an empty cell, so row 3 is empty and row 4 holds
        // red (6) in columns 3 to 7.
        startLevel(
            "1 2 3 4 5 6 1 2 3 4 5\n2 3 4 5 6 1 2 3 4 5\n6 5c6 1 202 14 6 1 2 3 4 5\n.\n. . . 6 6 6 6 6",
            std::move(preset));
        finishEnterAnimation();
        return layer;
    }

    // The scan covers the five rows and eleven columns of the aim board; a larger board needs
    // wider bounds. A mask sprite that exists but is hidden does not count.
    int maskedCount() {
        int masked = 0;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 11; ++c) {
                Bubble* bubble = layer->bubbleAt({r, c});
                if (bubble && bubble->getMaskSprite() && bubble->getMaskSprite()->isVisible()) ++masked;
            }
        }
        return masked;
    }
    bool masked(int r, int c) {
        Bubble* bubble = layer->bubbleAt({r, c});
        return bubble && bubble->getMaskSprite() && bubble->getMaskSprite()->isVisible();
    }
};

TEST_F(AimingTest, DraggingWalksTheAimLineFromTheChamber) {
    startAimLevel();
    input().press(kStraightUp);
    ASSERT_FALSE(aimLine()->getPathPoints().empty());
    EXPECT_EQ(aimLine()->position(), kChamber);
    // Straight up from the chamber the walk meets the lowest row, column 5.
    EXPECT_EQ(aimLine()->getHitCell(), IntCoord(4, 5));
    input().move({100, 1100});
    EXPECT_NE(aimLine()->getHitCell(), IntCoord(4, 5));
}

TEST_F(AimingTest, ReleaseShootsFromTheNextFrameOnly) {
    startAimLevel();
    input().press(kStraightUp);
    input().release(kStraightUp);
    EXPECT_EQ(phase(), "waiting");
    frames().step();
    EXPECT_EQ(phase(), "shooting");
}

TEST_F(AimingTest, NoShotWithoutShotsOrWhileTouchIsOff) {
    startAimLevel();
    layer->remainingbubble = 0;
    input().tap(kStraightUp);
    frames().step();
    EXPECT_EQ(phase(), "waiting");

    // Shots are given back first, so that only the touch switch can hold this shot back.
    layer->remainingbubble = 5;
    layer->setTouchEnabled(false);
    input().tap(kStraightUp);
    frames().step();
    EXPECT_EQ(phase(), "waiting");
    // The path is still computed while touch is off.
    EXPECT_FALSE(aimLine()->getPathPoints().empty());
}

TEST_F(AimingTest, AWonOrLostLevelIgnoresTouches) {
    startAimLevel();
    for (int state : {GameLayer::kWon, GameLayer::kOutOfShots}) {
        layer->gameState = state;
        // Clearing the path before each press makes the empty path below prove that the press was
        // ignored, not that an old path was gone by chance.
        aimLine()->reset();
        input().press(kStraightUp);
        EXPECT_TRUE(aimLine()->getPathPoints().empty());
        input().release(kStraightUp);
        frames().step();
        EXPECT_EQ(phase(), "waiting");
    }
}

TEST_F(AimingTest, GuideMaskLeavesTheBallsColourLit) {
    startAimLevel();
    layer->useGuideMask = true;
    input().press(kStraightUp);
    EXPECT_EQ(layer->maskColor, 6);
    // Row 2: red, green with second colour red, blue, lightning, lava.
    EXPECT_FALSE(masked(2, 0));
    // The cell "5c6" stays lit through its second colour: 5 does not match the red ball, 6 does.
    EXPECT_FALSE(masked(2, 1));
    EXPECT_TRUE(masked(2, 2));
    EXPECT_FALSE(masked(2, 3));
    EXPECT_FALSE(masked(2, 4));
    EXPECT_TRUE(masked(0, 0));
    input().release(kStraightUp);
    // -1 stands for no mask colour, and the release also hides the masks already shown.
    EXPECT_EQ(layer->maskColor, -1);
    EXPECT_EQ(maskedCount(), 0);
}

TEST_F(AimingTest, PropBallsDimNothing) {
    startAimLevel();
    layer->useGuideMask = true;
    layer->setSpecBall(Battery::kPropBomb, nullptr);
    frames().step();
    input().press(kStraightUp);
    // The bomb's type 200 does become the mask colour. No cell of the board has that type, so
    // plain colour matching would dim the whole board; the count of 0 shows that prop balls skip
    // the dimming.
    EXPECT_EQ(layer->maskColor, 200);
    EXPECT_EQ(maskedCount(), 0);
}

TEST_F(AimingTest, TargetBubbleMarksTheLandingCellAndFollowsIt) {
    startAimLevel();
    layer->useTargetBubbleTip = true;
    input().press(kStraightUp);
    Bubble* ghost = layer->targetBubble;
    ASSERT_NE(ghost, nullptr);
    // The expected cell is worked out from the current hit cell, last bounce and path end, so the
    // test does not depend on one fixed landing place.
    const IntCoord cell = layer->getPlaceCoord(aimLine()->getHitCell(), aimLine()->getLastBouncePoint(),
                                               aimLine()->getPathPoints().back());
    // The name spells the cell as row_col, so row 4, column 2 would read "4_2". Comparing names
    // below shows whether the ghost stands for another cell.
    EXPECT_EQ(ghost->name(), std::to_string(cell.row) + "_" + std::to_string(cell.col));
    EXPECT_EQ(ghost->position(), layer->convertToLocalPosition(cell));
    EXPECT_EQ(ghost->opacity(), 76);
    EXPECT_EQ(ghost->parent(), layer->bubbleLayer);
    EXPECT_EQ(ghost->getTypeId(), 6);

    // A move that keeps the landing cell keeps the ghost.
    input().move(kStraightUp + engine::Vec2(1, 0));
    EXPECT_EQ(layer->targetBubble, ghost);
    input().move({100, 1100});
    ASSERT_NE(layer->targetBubble, nullptr);
    EXPECT_NE(layer->targetBubble->name(), ghost->name());

    input().release({100, 1100});
    EXPECT_EQ(layer->targetBubble, nullptr);
}

TEST_F(AimingTest, NoTargetBubbleWithTheShortLineOrAFireBall) {
    startAimLevel();
    layer->useTargetBubbleTip = true;
    layer->setExtensionCord(false);
    input().press(kStraightUp);
    EXPECT_EQ(layer->targetBubble, nullptr);
    input().release(kStraightUp);

    // The long line is switched on again so that only the fire ball can keep the ghost away.
    layer->setExtensionCord(true);
    layer->setSpecBall(Battery::kPropFireBall, nullptr);
    input().press(kStraightUp);
    EXPECT_EQ(layer->targetBubble, nullptr);
}

}  // namespace
