// The matching rules of the play layer on a bare layer: a board model, no nodes, no HUD. What each
// call queues on the destruction list is read back as text.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "../../support/FakeEffects.h"
#include "../board/BoardText.h"
#include "ShotFixture.h"
#include "gameplay/action/DestroyItemLogic.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/RandomObject.h"
#include "orvCore/component/effect/Spine.h"
#include "testing/harness.h"

namespace {

using Kind = GameItemActionType;

class MatchingRules : public engine::test::EngineTest {
protected:
    void TearDown() override {
        keep = nullptr;
        EngineTest::TearDown();
    }

    void board(const char* text) {
        layer = GameLayer::create();
        ASSERT_NE(layer, nullptr);
        keep = layer;
        layer->levelModel = std::shared_ptr<LevelModel>(boardtext::parseModel(text));
        layer->rowCount = static_cast<int>(layer->levelModel->rows);
        layer->random->randSeed(7);
    }

    // "kind@row,col+delay" for every action of the destruction list, in order.
    std::string queued() const {
        std::string out;
        for (const auto& a : layer->boardActions.list(GameBoardActionArray::kDestroyList)) {
            if (!out.empty()) out += ' ';
            out += std::to_string(toInt(a->type)) + "@" + std::to_string(a->coord.row) + "," +
                   std::to_string(a->coord.col) + "+" + std::to_string(a->delayFrames);
        }
        return out;
    }
    const GameBoardActionDataSet& action(size_t i) const {
        auto it = layer->boardActions.list(GameBoardActionArray::kDestroyList).begin();
        std::advance(it, static_cast<std::ptrdiff_t>(i));
        return **it;
    }
    // Runs the destruction list until it is empty (or n frames).
    int runToEmpty(int n = 200) {
        int frames = 0;
        while (frames < n && DestroyItemLogic::update(*layer))
            ++frames;
        return frames;
    }
    std::string rendered(int rows) const { return boardtext::render(*layer->levelModel, rows); }

    GameLayer* layer = nullptr;
    engine::Ptr<GameLayer> keep;
};

TEST_F(MatchingRules, AGroupNeedsThreeABombAlwaysGoes) {
    board("1 1 . . . . . . . . .\n. 2\n");
    std::vector<IntCoord> group;
    layer->levelModel->tile(1, 0)->setType(1);
    layer->findDeleteBubble({1, 0}, 1, group);
    EXPECT_EQ(boardtext::renderCells(group), "1,0 0,0 0,1");
    board("1 . . . . . . . . . .\n");
    group.clear();
    layer->levelModel->tile(1, 0)->setType(1);
    layer->findDeleteBubble({1, 0}, 1, group);
    EXPECT_TRUE(group.empty());
    // A bomb landing alone is its own range.
    board("\n\n\n. . . . . 200");
    group.clear();
    layer->findDeleteBubble({3, 5}, 200, group);
    EXPECT_EQ(boardtext::renderCells(group), "3,5");
}

TEST_F(MatchingRules, NewGameRipplesOutFromTheFirstCellFiveFramesPerCell) {
    board("1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1");
    const std::vector<IntCoord> cells = {{0, 0}, {3, 4}, {1, 1}, {0, 0}};
    layer->useNewGame = true;
    EXPECT_TRUE(layer->tryDeleteBubble(cells, GameLayer::Matching));
    // Ordered by row then column, each cell once; 5 x sqrt(2) = 7.07 truncates to 7.
    EXPECT_EQ(queued(), "2@0,0+0 2@1,1+7 2@3,4+25");
    board("1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1");
    layer->useNewGame = false;
    layer->tryDeleteBubble(cells, GameLayer::Matching);
    EXPECT_EQ(queued(), "2@0,0+1 2@1,1+1 2@3,4+1");
    EXPECT_FALSE(layer->tryDeleteBubble({}, GameLayer::Matching));
}

TEST_F(MatchingRules, CoversAbsorbTheHitInTheirOrder) {
    struct Case {
        const char* cell;
        bool absorbed;
        Kind kind;
    };
    const Case cases[] = {
        {"1h2i", true, Kind::LockBreak},   {"1t2w", true, Kind::BlockBreak},
        {"1wi", true, Kind::WaterBreak},   {"1i", true, Kind::IceBreak},
        {"1l", false, Kind::ColorDeleted}, {"1f", false, Kind::ColorDeleted},
        {"1", false, Kind::ColorDeleted},
    };
    for (const Case& c : cases) {
        board(c.cell);
        EXPECT_EQ(layer->doEffectAtByMatchAt({0, 0}), c.absorbed) << c.cell;
        layer->tryDeleteBubble({0, 0}, GameLayer::Matching, 1);
        EXPECT_EQ(queued(), c.absorbed ? std::to_string(toInt(c.kind)) + "@0,0+1 " +
                                             std::to_string(toInt(c.kind)) + "@0,0+1"
                                       : "2@0,0+1")
            << c.cell;
    }
    board(".");
    EXPECT_FALSE(layer->doEffectAtByMatchAt({0, 0}));
}

TEST_F(MatchingRules, EachBubbleKindDiesByItsOwnAction) {
    struct Case {
        int type;
        Kind kind;
        int level;
    };
    const Case cases[] = {
        {1, Kind::ColorDeleted, 0},    {14, Kind::LavaDeleted, 0},      {15, Kind::SingleColorDeleted, 0},
        {16, Kind::RainbowDeleted, 0}, {26, Kind::SmilebombDeleted, 1}, {30, Kind::SmilebombDeleted, 5},
        {200, Kind::BombDeleted, 0},   {202, Kind::LightingDeleted, 0}, {33, Kind::ColorDeleted, 0},
        {32, Kind::ColorDeleted, 0},   {40, Kind::ColorDeleted, 0},     {13, Kind::ColorDeleted, 0},
        {9, Kind::ColorDeleted, 0},
    };
    for (const Case& c : cases) {
        board(std::to_string(c.type).c_str());
        layer->combo = 4;
        layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Lava, 3);
        ASSERT_EQ(layer->boardActions.size(GameBoardActionArray::kDestroyList), 1u);
        const GameBoardActionDataSet& a = action(0);
        EXPECT_EQ(a.type, c.kind) << c.type;
        EXPECT_EQ(a.deleteType, GameLayer::Lava);
        EXPECT_EQ(a.delayFrames, 3);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(a.comboAtCreation, c.kind == Kind::ColorDeleted ? 4 : 0);
        EXPECT_EQ(layer->levelModel->tileAt(0, 0).destroyMark, 1);
    }
}

TEST_F(MatchingRules, ADestroyedTwoColouredBubbleCountsForBothColours) {
    board("3c5");
    layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Matching, 1);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::SkyBlue), 1);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Green), 1);
}

// A bubble already being destroyed is not queued again: it would die, score and count twice.
TEST_F(MatchingRules, ABubbleOnItsWayOutIsNotDestroyedTwice) {
    board("1 14");
    layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Matching, 1);
    layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Lava, 1);
    layer->deleteByLightingBall({0, 0});  // the row: (0, 0) again and the lava
    EXPECT_EQ(queued(), "2@0,0+1 4@0,1+1");
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Blue), 1);
    // A lava reached from two sides bursts once.
    layer->doDeleteAtByAroundAt({0, 0});
    EXPECT_EQ(queued(), "2@0,0+1 4@0,1+1");
}

TEST_F(MatchingRules, ALavaBurstScoresItsOwnEmptiedCell) {
    board("2 14 2\n. 2 . . . . . . . . .\n");
    layer->doDeleteAtByMatchAt({0, 1}, GameLayer::Matching, 1);
    runToEmpty();
    // The lava's own cell (20, type 0) and its three neighbours (60), all as lava.
    EXPECT_EQ(layer->score, 80);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::None), 1);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Purple), 3);
    EXPECT_EQ(rendered(2), "\n\n");
}

TEST_F(MatchingRules, DyesReachRadiusTwoButNotLasersOrClosedGates) {
    // Around (2, 2): plain, two-coloured, laser, closed gate, open gate, rock, grey, empty.
    board(". 1 3c5 1l\n1 1p2 1p . 9\n7 _ 16 4 1\n. . 5c2\n. 2 . 6");
    layer->dyeingColorByInkpotBubble({2, 2});  // not a pot: one random colour for all
    const std::string dyed = queued();
    EXPECT_EQ(dyed, "13@0,1+1 13@0,2+1 13@1,0+1 13@1,2+1 13@2,3+1 13@2,4+1 13@3,2+1 13@4,1+1 13@4,3+1");
    const int shared = action(0).color;
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(action(i).color, shared);

    board(". 1 3c5 1l\n1 1p2 1p . 9\n7 _ 36 4 1\n. . 5c2\n. 2 . 6");
    layer->dyeingColorByInkpotBubble({2, 2});  // a pot of colour 4
    EXPECT_EQ(queued(), dyed);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(action(i).color, 4);

    // A rainbow draws a colour for every neighbour (seed 7 gives at least two different ones).
    board(". 1 3c5 1l\n1 1p2 1p . 9\n7 _ 16 4 1\n. . 5c2\n. 2 . 6");
    layer->dyeingColorByRainbowBubble({2, 2});
    std::set<int> colours;
    for (size_t i = 0; i < 9; ++i)
        colours.insert(action(i).color);
    EXPECT_GT(colours.size(), 1u);
}

TEST_F(MatchingRules, DyeingRecoloursAndDropsAMatchingSecondColour) {
    board("2c4 1 3");
    layer->dyeingColorBySingleColorBubble({0, 1}, 4);
    runToEmpty();
    EXPECT_EQ(rendered(1), "4 1 4\n");
}

TEST_F(MatchingRules, SlimeSpreadsOnlyOntoBareColouredBubbles) {
    board(". 1s 1t 1w 1f 1h 1i 1l 1b 1p2 1\n. . . . 7 26 _");
    layer->trySmileSpread({1, 5}, 5);
    EXPECT_EQ(queued(), "19@0,10+1");
}

TEST_F(MatchingRules, LightningTakesItsRowButNotRocksHolesOrSingleColours) {
    board("9 12 15 200 16 202 1 1h . 13");
    layer->deleteByLightingBall({0, 5});
    EXPECT_EQ(queued(), "10@0,3+1 6@0,4+1 3@0,5+1 2@0,6+1 14@0,7+1 2@0,9+1");
}

// The lightning's row is the whole row, its eleventh cell too; the rows above and below stay, and the
// lightning bubble itself scores nothing.
TEST_F(MatchingRules, LightningClearsAllElevenCellsOfItsRow) {
    board("1 2 3 4 5 6 1 2 3 4 5\n2 3 4 5 6 1 2 3 4 5\n3 4 5 6 1 202 2 3 4 5 6\n4 5 6 1 2 3 4 5 6 1");
    layer->doDeleteAtByMatchAt({2, 5}, GameLayer::Matching, 1);
    runToEmpty();
    EXPECT_EQ(rendered(4), "1 2 3 4 5 6 1 2 3 4 5\n2 3 4 5 6 1 2 3 4 5\n\n4 5 6 1 2 3 4 5 6 1\n");
    EXPECT_EQ(layer->score, 200);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Red), 2);  // (2,3) and the last cell, (2,10)
}

TEST_F(MatchingRules, AddStepBubblesGiveOrTakeAShot) {
    board("40 41");
    layer->remainingbubble = 5;
    layer->addStepByAddStepBubble({0, 0});
    EXPECT_EQ(layer->remainingbubble, 6);
    layer->addStepByAddStepBubble({0, 1});
    EXPECT_EQ(layer->remainingbubble, 5);
}

TEST_F(MatchingRules, AFireCoverOnADestroyedBubbleFillsTheFireBar) {
    board("1f");
    layer->combo = 1;
    layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Matching, 1);
    runToEmpty();
    // Without a HUD the energy arrives at once.
    EXPECT_EQ(layer->combo, 7);
    EXPECT_EQ(layer->score, 20);
}

TEST_F(MatchingRules, ScoresByCause) {
    board("");
    layer->addScore(GameLayer::Matching);
    layer->addScore(GameLayer::FireBall);
    layer->addScore(GameLayer::Lava);
    EXPECT_EQ(layer->score, 90);
    layer->setCombo(2);
    layer->addCombo(3);
    EXPECT_EQ(layer->combo, 5);
}

// The runner: a ColorDeleted with delay 1 kills its bubble in its second frame and empties its cell
// in its fourth.
TEST_F(MatchingRules, AColourDeletionKillsInItsSecondFrameAndEmptiesInItsFourth) {
    board("1 1 1");
    layer->doDeleteAtByMatchAt({0, 0}, GameLayer::Matching, 1);
    std::vector<int> scores;
    std::vector<bool> empty;
    for (int frame = 1; frame <= 5; ++frame) {
        DestroyItemLogic::update(*layer);
        scores.push_back(layer->score);
        empty.push_back(!layer->levelModel->tileAt(0, 0).occupied());
    }
    EXPECT_EQ(scores, std::vector<int>({0, 20, 20, 20, 20}));
    EXPECT_EQ(empty, std::vector<bool>({false, false, false, true, true}));
    EXPECT_TRUE(layer->boardActions.empty(GameBoardActionArray::kDestroyList));
}

TEST_F(MatchingRules, BreaksTakeOneLevelAndLeaveEmptiedCellsAlone) {
    board("1h2 1t2 1w 1i 1");
    for (int c = 0; c < 4; ++c)
        layer->tryDeleteBubble({0, c}, GameLayer::Matching, 1);
    // The ice spread's neighbour (0, 4) freezes.
    runToEmpty();
    EXPECT_EQ(rendered(1), "1h 1t 1 1 1i\n");
    // An action whose cell emptied meanwhile changes nothing.
    board("1s");
    layer->boardActions.append(
        2, GameBoardActionDataSet::create(Kind::SmileSpread, 1, std::vector<IntCoord>{{0, 1}}));
    runToEmpty();
    EXPECT_EQ(rendered(1), "1s\n");
}

// ---- On the play layer, with the bubble nodes ----

class MatchingOnTheBoard : public ShotFixture {
protected:
    fakefx::SkeletonLibrary skeletons;
};

// A lava set off by its neighbour bursts without a match of its own: its laser overlay still goes.
TEST_F(MatchingOnTheBoard, ALavaSetOffByItsNeighbourTakesItsLaserOverlay) {
    skeletons.add("shiled", {{"0014_show", 0.2f}, {"0014_stand", 1.0f}, {"0014_dead", 0.2f}});
    startShotLevel(". . . . 1 1 14l2 . . . 5", {1, 6, 6});
    ASSERT_EQ(layer->laserAnis.count({0, 6}), 1u);
    const engine::Ptr<cc::Spine> overlay(layer->laserAnis.at({0, 6}));
    ASSERT_TRUE(shoot(270).settled);
    EXPECT_FALSE(layer->levelModel->tileAt(0, 6).occupied());
    EXPECT_TRUE(layer->laserAnis.empty());
    frames().advance(0.5);  // its "dead" clip
    EXPECT_EQ(overlay->parent(), nullptr);
}

// A bubble of a kind that has no node (type 8, second colour 2) is a plain colour once dyed: it shows.
TEST_F(MatchingOnTheBoard, ADyedCellWithoutANodeShowsItsColour) {
    startShotLevel("1 . . . 2 16 . . . . 5\n. . . . 8c2", {6, 6, 6});
    ASSERT_EQ(layer->bubbleAt({1, 4}), nullptr);
    ASSERT_TRUE(shoot(270).settled);
    const TileModel& dyed = layer->levelModel->tileAt(1, 4);
    ASSERT_TRUE(isColor(dyed.type()));
    Bubble* node = layer->bubbleAt({1, 4});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTypeId(), dyed.type());
}

// Two dyes of a cell without a node in one turn: the node the first one makes shows the second's
// colour once that ends, as the cell holds it.
TEST_F(MatchingOnTheBoard, TwoDyesOfACellWithoutANodeLeaveItShowingTheLast) {
    startShotLevel("1 . . . . 5\n8c2", {6, 6, 6});
    const IntCoord cell{1, 0};
    for (const int colour : {3, 4}) {
        auto dye = GameBoardActionDataSet::create(Kind::Dyeing, 1, std::vector<IntCoord>{cell});
        dye->color = colour;
        layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(dye));
    }
    while (DestroyItemLogic::update(*layer))
        frames().step();
    EXPECT_EQ(layer->levelModel->tileAt(cell).type(), 4);
    ASSERT_NE(layer->bubbleAt(cell), nullptr);
    EXPECT_EQ(layer->bubbleAt(cell)->getTypeId(), 4);
}

// A single-colour bubble that goes off becomes a plain bubble of the colour it shows; a dye of the
// cell while that runs, before or after the bubble changed, leaves cell and node showing the dye's
// colour.
TEST_F(MatchingOnTheBoard, ADyeWhileASingleColourGoesOffLeavesCellAndNodeAgreeing) {
    for (const bool dyeFirst : {false, true}) {
        startShotLevel("1 . . . . 5\n15c2", {6, 6, 6});
        const IntCoord cell{1, 0};
        layer->changeSingleColorBall(5);
        auto dye = GameBoardActionDataSet::create(Kind::Dyeing, 1, std::vector<IntCoord>{cell});
        dye->color = 3;
        auto goOff = GameBoardActionDataSet::create(Kind::SingleColorDeleted, 8, std::vector<IntCoord>{cell});
        if (dyeFirst) layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(dye));
        layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(goOff));
        DestroyItemLogic::update(*layer);
        frames().step();
        if (!dyeFirst) layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(dye));
        while (DestroyItemLogic::update(*layer))
            frames().step();
        EXPECT_EQ(layer->levelModel->tileAt(cell).type(), 3) << dyeFirst;
        ASSERT_NE(layer->bubbleAt(cell), nullptr) << dyeFirst;
        EXPECT_EQ(layer->bubbleAt(cell)->getTypeId(), 3) << dyeFirst;
    }
}

// A dye that ends while the bubble is already dying (killed, its cell not yet emptied) makes no new
// node: once the cell empties, nothing of it is left on the board.
TEST_F(MatchingOnTheBoard, ADyeOnADyingBubbleLeavesNoNodeBehind) {
    startShotLevel("1 2 3 . . . . . . . 5", {6, 6, 6});
    const IntCoord cell{0, 1};
    layer->boardActions.append(
        GameBoardActionArray::kDestroyList,
        GameBoardActionDataSet::create(Kind::ColorDeleted, 3, std::vector<IntCoord>{cell}));
    auto dye = GameBoardActionDataSet::create(Kind::Dyeing, 2, std::vector<IntCoord>{cell});
    dye->color = 4;
    layer->boardActions.append(GameBoardActionArray::kDestroyList, std::move(dye));
    // The bubble dies in the fourth runner frame, the dye ends in the fifth, the cell empties in the
    // sixth.
    for (int frame = 0; frame < 8; ++frame) {
        DestroyItemLogic::update(*layer);
        frames().step();
    }
    EXPECT_FALSE(layer->levelModel->tileAt(cell).occupied());
    EXPECT_EQ(layer->bubbleAt(cell), nullptr);
}

}  // namespace
