// Shots on the real play layer: aim at an angle from the shooter's chamber, release, and let the
// board come to rest.
//
//   class MyShots : public ShotFixture {};
//   TEST_F(MyShots, Something) {
//       startShotLevel("6 . . . . 1 1", {1});
//       const ShotOutcome out = shoot(270);      // straight up
//       EXPECT_EQ(out.landing, IntCoord(1, 5));
//   }
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../board/BoardText.h"
#include "PlayFixture.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/files.h"
#include "gameplay/board/LevelModel.h"

struct ShotOutcome {
    IntCoord landing = IntCoord::NPOS;  // the cell the shot computed for the ball
    std::string group;                  // the group found at the landing, special neighbours included
    std::string board;                  // the board at rest, in the board-text syntax
    int score = 0;
    int combo = 0;
    bool settled = false;
    int shotsUsed = 0;  // what the turn end took: remainingbubble after less before
};

class ShotFixture : public PlayFixture {
protected:
    // The sample sprite sheets: the rope above the board (the board's top line) and the bubble frames.
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/imgs.plist"));
    }

    GameLayer* startShotLevel(const char* board, std::vector<uint32_t> preset, int shots = 20) {
        startLevel(board, std::move(preset), shots);
        finishEnterAnimation();
        return layer;
    }

    // A touch point at the aim angle (degrees: 270 straight up, 180 left, 0 right) from the chamber.
    static engine::Vec2 aimPoint(float degrees) {
        const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        return kChamber + engine::Vec2(static_cast<float>(300.0 * std::cos(a)),
                                       static_cast<float>(-300.0 * std::sin(a)));
    }

    // Waits until the turn is over: waiting, the board at rest, touch back on.
    bool waitForRest(int maxFrames = 1200) {
        return frames().runUntil(
            [this] { return phase() == "waiting" && layer->boardStable && layer->isTouchOn(); }, maxFrames);
    }

    ShotOutcome shoot(float degrees) {
        ShotOutcome out;
        const int shots = layer->remainingbubble;
        const engine::Vec2 touch = aimPoint(degrees);
        input().press(touch);
        if (!aimLine()->getPathPoints().empty()) {
            out.landing = layer->getPlaceCoord(aimLine()->getHitCell(), aimLine()->getLastBouncePoint(),
                                               aimLine()->getPathPoints().back());
        }
        input().release(touch);
        frames().step();
        out.settled = waitForRest();
        out.group = boardtext::renderCells(layer->matchGroup);
        out.board = boardtext::render(*layer->levelModel, static_cast<int>(layer->levelModel->rows) + 1);
        out.score = layer->score;
        out.combo = layer->combo;
        out.shotsUsed = layer->remainingbubble - shots;
        return out;
    }
};
