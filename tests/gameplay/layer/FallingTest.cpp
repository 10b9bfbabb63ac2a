// What falls after a shot, on a bare layer (a board model, no nodes) for the rules, and on the real
// play layer for the timing, the score and the scrolling board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../support/FakeEffects.h"
#include "../board/BoardText.h"
#include "ShotFixture.h"
#include "engine/services/audio.h"
#include "gameplay/action/FallingItemLogic.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/effect/Spine.h"
#include "testing/harness.h"

namespace {

using Kind = GameItemActionType;

class FallingRules : public engine::test::EngineTest {
protected:
    void TearDown() override {
        keep = nullptr;
        EngineTest::TearDown();
    }
    void board(const char* text) {
        layer = GameLayer::create();
        keep = layer;
        layer->levelModel = std::shared_ptr<LevelModel>(boardtext::parseModel(text));
        layer->rowCount = static_cast<int>(layer->levelModel->rows);
    }
    // "kind@row,col[>row,col]" for the falling list.
    std::string falling() const {
        std::string out;
        for (const auto& a : layer->boardActions.list(GameBoardActionArray::kFallingList)) {
            if (!out.empty()) out += ' ';
            out += std::to_string(toInt(a->type)) + "@" + std::to_string(a->coord.row) + "," +
                   std::to_string(a->coord.col);
            if (!a->coordTo.isNpos())
                out += ">" + std::to_string(a->coordTo.row) + "," + std::to_string(a->coordTo.col);
        }
        return out;
    }
    std::string rendered(int rows) const { return boardtext::render(*layer->levelModel, rows); }

    GameLayer* layer = nullptr;
    engine::Ptr<GameLayer> keep;
};

TEST_F(FallingRules, CloudsHoldUpTheBubblesAroundThem) {
    struct Case {
        const char* board;
        bool falls;
    };
    // A group below row 0, found from (2, 4).
    const Case cases[] = {
        {"1\n\n. . . . 1 2", true},   {"1\n\n. . . . 13 2", false},    {"1\n\n. . . . 13", true},
        {"1\n\n. . . . 13 13", true}, {". . . . 1\n. . . . 1", false},
    };
    for (const Case& c : cases) {
        board(c.board);
        std::vector<IntCoord> group;
        const IntCoord start = layer->levelModel->tileAt(2, 4).occupied() ? IntCoord{2, 4} : IntCoord{1, 4};
        layer->levelModel->findContactBubble(start, -1, false, group);
        EXPECT_EQ(FallingItemLogic::groupFalls(*layer->levelModel, group), c.falls) << c.board;
    }
}

TEST_F(FallingRules, EveryBubbleOfACutOffGroupFallsOnce) {
    board("1 1\n. 1\n\n. . . 2 3\n. . . 4");
    EXPECT_TRUE(FallingItemLogic::update(*layer));
    EXPECT_EQ(falling(), "11@4,3 11@3,3 11@3,4");
    EXPECT_EQ(layer->dropCount, 3);
    // The next search finds nothing new: the cells are marked to drop.
    EXPECT_FALSE(FallingItemLogic::update(*layer));
    EXPECT_EQ(layer->dropCount, 3);
    // Started and counted down together, a fall ends (and empties its cell) on its third frame.
    std::vector<std::string> boards;
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_TRUE(FallingItemLogic::run(*layer));
        boards.push_back(rendered(5));
    }
    EXPECT_EQ(boards[1], "1 1\n. 1\n\n. . . 2 3\n. . . 4\n");
    EXPECT_EQ(boards[2], "1 1\n. 1\n\n\n\n");
    EXPECT_FALSE(FallingItemLogic::run(*layer));
}

TEST_F(FallingRules, AFlyBallFliesToAFreeCellAndLosesItsWings) {
    board("1 1 1\n\n. . . 2 3y");
    EXPECT_TRUE(FallingItemLogic::update(*layer));
    const std::string queued = falling();
    // The green bubble falls; the fly-ball flies to one of the free cells below the top row.
    ASSERT_EQ(queued.substr(0, 12), "11@2,3 12@2,");
    EXPECT_EQ(layer->dropCount, 1);
    const auto& flying = *layer->boardActions.list(GameBoardActionArray::kFallingList).back();
    EXPECT_EQ(flying.delayFrames, 10000);
    const TileModel& landed = layer->levelModel->tileAt(flying.coordTo);
    EXPECT_EQ(landed.type(), 3);
    EXPECT_EQ(landed.get(Property::FlyBall), 0);
    EXPECT_EQ(landed.dropMark, 0);
    EXPECT_TRUE(layer->levelModel->tileAt(2, 4).data.empty());
    EXPECT_TRUE(flying.coordTo.row == 0 || flying.coordTo.row == 1);
    // Without a node the flight is over at once; the action goes on its next logic step.
    FallingItemLogic::run(*layer);
    EXPECT_EQ(falling(), "11@2,3");
}

// With no free cell anywhere (every bubble left to hold one is on its way down) the search asks once
// more, further down, and then lets the fly-balls fall.
TEST_F(FallingRules, FlyBallsWithNowhereToGoFall) {
    board("1 1 1 1 1 1 1 1 1 1 1\n\n\n. . . 2y 3y");
    for (int c = 0; c < 11; ++c)
        layer->levelModel->tile(0, c)->dropMark = 1;
    EXPECT_TRUE(FallingItemLogic::update(*layer));
    EXPECT_EQ(falling(), "11@3,3 11@3,4");
    EXPECT_EQ(layer->dropCount, 2);
}

// The probe board: row 0 full, a group far below it that no longer hangs from it, and a lone fly-ball
// further down. The search meets the fly-ball first; it still flies only next to bubbles that stay.
std::string probeBoard(const std::vector<std::string>& below) {
    std::string text = "1 1 1 1 1 1 1 1 1 1 1\n";
    for (int r = 1; r < 12; ++r)
        text += "\n";
    for (const std::string& row : below)
        text += row + "\n";
    return text;
}

TEST_F(FallingRules, FlyBallsGoOnlyToCellsHeldByBubblesThatStay) {
    board(probeBoard({". . . . 2 2 2", ". . . . 2 2", "", "", "3y", "", ". . 4y 4 . . . 5y . . 6y"}).c_str());
    EXPECT_TRUE(FallingItemLogic::update(*layer));
    const LevelModel& model = *layer->levelModel;
    int flights = 0;
    for (const auto& action : layer->boardActions.list(GameBoardActionArray::kFallingList)) {
        if (action->type != Kind::Flying) continue;
        ++flights;
        // Below row 0 only row 1 touches a bubble that stays.
        EXPECT_EQ(action->coordTo.row, 1) << boardtext::renderCells({action->coordTo});
    }
    EXPECT_EQ(flights, 4);
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(model.tileAt(0, c).dropMark, 0);
}

TEST_F(FallingRules, TheSearchAsQueryListsFallsAndFlightsWithoutQueuing) {
    board("1\n\n. . . 2 3y");
    layer->findDroppingBubble();
    EXPECT_EQ(boardtext::renderCells(layer->fallingCells), "2,3");
    EXPECT_EQ(boardtext::renderCells(layer->flyingCells), "2,4");
    EXPECT_TRUE(layer->boardActions.empty(GameBoardActionArray::kFallingList));
    EXPECT_EQ(layer->levelModel->tileAt(2, 3).dropMark, 0);
}

TEST_F(FallingRules, TheFlyBallShuffleIsAForwardShuffleOfTheSeed) {
    std::vector<IntCoord> cells = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    std::vector<IntCoord> again = cells;
    FallingItemLogic::shuffle(cells, 12345);
    FallingItemLogic::shuffle(again, 12345 + 2147483647u);  // the seed counts modulo 2^31 - 1
    EXPECT_EQ(cells, again);
    std::vector<IntCoord> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<IntCoord>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
}

TEST_F(FallingRules, TheLowerBoardDropsUpToTwentyFiveRowsAboveTheLowest) {
    std::string text;
    for (int r = 0; r < 30; ++r)
        text += "1\n";
    board(text.c_str());
    layer->tryDroppingAllBubble();
    EXPECT_EQ(layer->droppingList.size(), 25u);
    EXPECT_EQ(layer->droppingList.front(), IntCoord(29, 0));
    EXPECT_EQ(layer->droppingList.back(), IntCoord(5, 0));
    EXPECT_EQ(layer->dropCount, 25);
    for (int r = 0; r < 30; ++r)
        EXPECT_EQ(layer->levelModel->tileAt(r, 0).occupied(), r < 5) << r;
}

TEST_F(FallingRules, ABottomLineAboveTheLowestRowMakesTheBoardShorter) {
    board("1\n1\n1\n1\n1");
    layer->rowCount = 5;
    // Rows 3 and 4 are on their way down.
    layer->levelModel->tile(3, 0)->dropMark = 1;
    layer->levelModel->tile(4, 0)->dropMark = 1;
    EXPECT_EQ(layer->getBottomLine(), 3);
    layer->updateBottomlineDown(layer->getBottomLine());
    EXPECT_EQ(layer->rowCount, 3);
    // A longer board only takes the new count.
    layer->levelModel->tile(4, 0)->dropMark = 0;
    EXPECT_EQ(layer->updateBottomlineDown(layer->getBottomLine()), 0);
    EXPECT_EQ(layer->rowCount, 5);
}

// ---- On the play layer ----

class FallingPlay : public ShotFixture {
public:
    // Frames from the release of a shot straight up until the turn is over; -1 past `limit`.
    int restAfterShot(int limit) {
        input().press(aimPoint(270));
        input().release(aimPoint(270));
        for (int n = 1; n <= limit; ++n) {
            frames().step();
            if (n > 2 && phase() == "waiting" && layer->boardStable && layer->isTouchOn()) return n;
        }
        return -1;
    }

protected:
    static size_t whooshes() {
        size_t n = 0;
        for (const engine::AudioCall& call : engine::Audio::log().callsOf("play"))
            n += call.path == "sounds/whoosh_down.mp3" ? 1 : 0;
        return n;
    }
};

TEST_F(FallingPlay, ACutOffClusterFallsAfterTheLastDestructionFor300Each) {
    // (3, 6) and (4, 6) hang from (2, 6) alone, which the match takes.
    startShotLevel("6 . . . . 2 2\n. . . . . 2\n. . . . . 1 1\n. . . . . . 3\n. . . . . . 3", {1, 6, 6});
    input().press(aimPoint(270));
    input().release(aimPoint(270));
    // Nothing falls while a destruction is still queued.
    bool fellEarly = false;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            const auto& destroying = layer->boardActions.list(GameBoardActionArray::kDestroyList);
            const auto& falling = layer->boardActions.list(GameBoardActionArray::kFallingList);
            if (!destroying.empty() && !falling.empty()) fellEarly = true;
            return phase() == "waiting" && layer->boardStable && layer->isTouchOn();
        },
        600));
    EXPECT_FALSE(fellEarly);
    EXPECT_EQ(boardtext::render(*layer->levelModel, 5), "6 . . . . 2 2\n. . . . . 2\n\n\n\n");
    EXPECT_EQ(layer->score, 60 + 600);
    EXPECT_EQ(layer->dropCount, 2);
    // The fallen nodes went from the bubble layer to the play layer and are gone once they landed.
    frames().advance(2);
    EXPECT_EQ(layer->bubbleAt({3, 6}), nullptr);
}

TEST_F(FallingPlay, NothingScoresWhileOutOfShots) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2\n. . . . . 1 1\n. . . . . . 3\n. . . . . . 3", {1, 6, 6});
    layer->gameState = GameLayer::kOutOfShots;
    Bubble* node = layer->bubbleAt({3, 6});
    ASSERT_NE(node, nullptr);
    Bubble* copy = node->clone();
    layer->add(copy, 5);
    layer->playDroppingAction(copy);
    frames().step();
    EXPECT_EQ(layer->score, 0);
    layer->gameState = GameLayer::kPlaying;
    Bubble* another = node->clone();
    layer->add(another, 5);
    layer->playDroppingAction(another);
    frames().step();
    EXPECT_EQ(layer->score, 300);
}

TEST_F(FallingPlay, AFlyBallCutLooseWithAGroupRestsWithinItsNormalFrames) {
    struct Case {
        std::vector<std::string> below;  // rows 12 on
        std::string row1;                // where the fly-balls are, as types in column order
    };
    const Case cases[] = {
        {{". . . . 2 2 2", ". . . . 2 2", "", "", "3y"}, "3"},
        // Two groups cut loose, fly-balls in both and on their own.
        {{". . . . 2 2y 2", ". . . . 2 2", "", "3y 3 3", "", ". . . . . . . 4y 4y 4", "", "5y"}, "2 3 4 4 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        startShotLevel(probeBoard(c.below).c_str(), {6, 6, 6});
        // The fly-ball's 2.5 s flight is the longest part; a turn that waits for a lost flight takes
        // its 10,000-frame guard.
        EXPECT_GE(restAfterShot(600), 0);
        // Everything below row 0 fell, but the fly-balls, which hang in row 1 now, without wings.
        std::vector<int> landed;
        for (int col = 0; col < 11; ++col) {
            const TileModel& tile = layer->levelModel->tileAt(1, col);
            if (!tile.occupied()) continue;
            landed.push_back(tile.type());
            EXPECT_EQ(tile.get(Property::FlyBall), 0);
            Bubble* node = layer->bubbleAt({1, col});
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->position(), layer->convertToLocalPosition(1, col));
        }
        std::sort(landed.begin(), landed.end());
        std::string types;
        for (int t : landed)
            types += (types.empty() ? "" : " ") + std::to_string(t);
        EXPECT_EQ(types, c.row1);
        for (int row = 2; row < 30; ++row) {
            for (int col = 0; col < 11; ++col)
                EXPECT_FALSE(layer->levelModel->tileAt(row, col).occupied()) << row << "," << col;
        }
        layer->detach(true);
    }
}

// A bubble that starts to fall while it flies ends its flight there: nothing waits for its arrival.
TEST_F(FallingPlay, ABubbleThatFallsWhileItFliesEndsItsFlightAtOnce) {
    startShotLevel(probeBoard({"3y"}).c_str(), {6, 6, 6});
    input().press(aimPoint(270));
    input().release(aimPoint(270));
    ASSERT_TRUE(frames().runUntil(
        [this] {
            for (const auto& a : layer->boardActions.list(GameBoardActionArray::kFallingList)) {
                if (a->type == Kind::Flying && a->state == GameBoardActionDataSet::kStateRunning) return true;
            }
            return false;
        },
        300));
    frames().steps(20);
    // The top row goes while the fly-ball is still on its way to row 1: its new cell hangs from nothing.
    std::vector<IntCoord> top;
    for (int col = 0; col < 11; ++col)
        top.emplace_back(0, col);
    layer->tryDeleteBubble(top, GameLayer::Matching);
    // The board comes to rest (and, empty, is won).
    EXPECT_TRUE(frames().runUntil([this] { return layer->boardStable && layer->stableNotified; }, 120));
    EXPECT_EQ(layer->gameState, GameLayer::kWon);
    EXPECT_TRUE(layer->boardActions.empty(GameBoardActionArray::kFallingList));
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 11; ++col)
            EXPECT_EQ(layer->bubbleAt({row, col}), nullptr) << row << "," << col;
    }
}

// A bubble of a kind that has no node (type 8) still takes its laser overlay when it falls.
TEST_F(FallingPlay, ALooseBubbleWithoutANodeTakesItsLaserOverlayAlong) {
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("shiled", {{"008_show", 0.2f}, {"008_stand", 1.0f}, {"008_dead", 0.2f}});
    startShotLevel("1 1 1 1 1 1 1 1 1 1 5\n\n. . . . . . . . 8l2", {6, 6, 6});
    ASSERT_EQ(layer->laserAnis.count({2, 8}), 1u);
    const engine::Ptr<cc::Spine> overlay(layer->laserAnis.at({2, 8}));
    EXPECT_GE(restAfterShot(600), 0);
    EXPECT_FALSE(layer->levelModel->tileAt(2, 8).occupied());
    EXPECT_TRUE(layer->laserAnis.empty());
    EXPECT_EQ(overlay->parent(), nullptr);
}

// A 20-row board whose lowest `blue` rows are blue; the rows above never match.
std::string tallBoard(int blue) {
    std::string text;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 11; ++c)
            text += std::to_string(r >= 20 - blue ? 1 : 2 + (r + c) % 5) + " ";
        text += "\n";
    }
    return text;
}

TEST_F(FallingPlay, AShorterBoardScrollsDownWithTheWhooshOnlyPastTwoRows) {
    for (const int rows : {3, 2}) {
        SCOPED_TRACE(rows);
        const size_t before = whooshes();
        startShotLevel(tallBoard(rows).c_str(), {1, 2, 2});
        const int offset = layer->rowOffset;
        input().press(aimPoint(270));
        input().release(aimPoint(270));
        // The scroll starts on the frame the board comes to rest.
        ASSERT_TRUE(frames().runUntil([this] { return layer->rowCount < 20; }, 600));
        EXPECT_EQ(layer->rowCount, 20 - rows);
        EXPECT_EQ(layer->rowOffset, offset - rows);
        // 0.16 s a row (the move took its first step in the frame it started).
        const float target = -54.0f * static_cast<float>(rows);
        int frames_ = 1;
        while (layer->bubbleLayer->y() != target && frames_ < 100) {
            frames().step();
            ++frames_;
        }
        EXPECT_EQ(frames_, static_cast<int>(std::ceil(0.16 * 60 * rows - 1e-6)));
        EXPECT_EQ(whooshes() - before, rows > 2 ? 1u : 0u);
        ASSERT_TRUE(waitForRest());
        layer->detach(true);
    }
}

}  // namespace
