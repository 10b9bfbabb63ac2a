// GameLayer: what a landing destroys and what destroyed bubbles set off. Nothing here changes the
// board at once: every destruction or change becomes a board action on the destruction list, which
// the destruction runner (DestroyItemLogic) plays out and which calls back here for chain effects.
#include <cmath>
#include <set>

#include "engine/core/actions/act.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/SingleColorBubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/level/RandomObject.h"
#include "orvCore/component/effect/Spine.h"

namespace act = engine::act;

namespace {

using Kind = GameItemActionType;

constexpr int kDyeRadius = 2;
// Delay added per cell of distance from the first cell of a match when useNewGame is on.
constexpr float kRippleFramesPerCell = 5.0f;
// Out and back together take 0.25 seconds.
constexpr double kWobbleOut = 0.15;
constexpr double kWobbleBack = 0.1;
// The wobble of each radius-1 neighbour by its table index: upper left, upper right, left, right,
// lower left, lower right (y up).
constexpr engine::Vec2 kWobble[6] = {{-6, 6}, {6, 6}, {-6, 0}, {6, 0}, {-6, -6}, {6, -6}};

// The action kind that destroys a bubble of the type.
Kind destructionKindOf(int type) {
    if (type == toInt(BallProperty::Lava)) return Kind::LavaDeleted;
    if (type == toInt(BallProperty::SingleColor)) return Kind::SingleColorDeleted;
    if (type == toInt(BallProperty::Rainbow)) return Kind::RainbowDeleted;
    // The slime bombs take up a run of consecutive types, one per level; doDeleteAtByMatchAt
    // recovers the level from the position in that run.
    if (type >= toInt(BallProperty::SlimeBombFirst) && type <= toInt(BallProperty::SlimeBombLast))
        return Kind::SmilebombDeleted;
    if (type == toInt(BallProperty::Bomb)) return Kind::BombDeleted;
    if (type == toInt(BallProperty::Lighting)) return Kind::LightingDeleted;
    // Every type not named above ends here, the plain colours among them.
    return Kind::ColorDeleted;
}

// Occupied and showing a colour by its type or a second colour.
bool colourEligible(const TileModel& tile) {
    return tile.occupied() && (isColor(tile.type()) || tile.secondColor() != 0);
}

}  // namespace

void GameLayer::queueAction(GameBoardActionDataSet::Ptr action) {
    // The list takes ownership of the action, so a caller must fill in its fields before handing
    // it over.
    boardActions.append(GameBoardActionArray::kDestroyList, std::move(action));
}

// Appends to out without clearing it, and expects levelModel to be set, which its callers check.
void GameLayer::findGroup(const IntCoord& cell, int type, std::vector<IntCoord>& out) {
    // The searches rely on marks in the tiles, so marks left by an earlier search are wiped before
    // a new one starts.
    levelModel->clearSearchMarks(0, rowCount);
    if (type == toInt(BallProperty::Bomb)) {
        levelModel->findBombRangeBubble(cell, 2, out);
    } else {
        levelModel->findContactBubble(cell, type, true, out);
    }
}

void GameLayer::findDeleteBubble(const IntCoord& cell, int type, std::vector<IntCoord>& out) {
    if (!levelModel) return;
    // out may already hold cells from the caller, so only the newly found ones are counted and
    // trimmed. With 4 cells already in and 2 found, the 2 are erased and the 4 stay.
    const size_t before = out.size();
    findGroup(cell, type, out);
    // A colour group is destroyed only at 3 or more; a bomb's range always is.
    if (type != toInt(BallProperty::Bomb) && out.size() - before <= 2)
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
}

// Returns true for any non-empty list, even when every hit was absorbed by a cover and no bubble
// is destroyed.
bool GameLayer::tryDeleteBubble(const std::vector<IntCoord>& cells, DeleteType type) {
    if (cells.empty()) return false;
    // The ripple's centre is read from the list before sorting, because the set below orders the
    // cells and loses which came first. The set also drops duplicates, so a cell is hit once per
    // call.
    const IntCoord origin = cells.front();
    const std::set<IntCoord> ordered(cells.begin(), cells.end());
    for (const IntCoord& cell : ordered) {
        // A cover such as a chain or ice takes the hit, and its bubble stays for now.
        if (doEffectAtByMatchAt(cell)) continue;
        float delay = 1.0f;
        if (useNewGame) {
            // A ripple outwards from the first cell, in plain row and column steps.
            const double dr = cell.row - origin.row;
            // A cell 3 rows and 4 columns from the origin is 5 cells away and gets a delay of 25;
            // the origin itself gets 0.
            const double dc = cell.col - origin.col;
            delay =
                static_cast<float>(static_cast<double>(kRippleFramesPerCell) * std::sqrt(dr * dr + dc * dc));
        }
        doDeleteAtByMatchAt(cell, type, delay);
    }
    return true;
}

void GameLayer::tryDeleteBubble(const IntCoord& cell, DeleteType type, float delay) {
    if (!doEffectAtByMatchAt(cell)) doDeleteAtByMatchAt(cell, type, delay);
}

// Returns true when something covering the bubble takes the hit, which tells the caller not to
// destroy the bubble. An empty or missing tile returns false.
bool GameLayer::doEffectAtByMatchAt(const IntCoord& cell) {
    const TileModel* tile = levelModel ? levelModel->tile(cell) : nullptr;
    if (!tile || tile->data.empty()) return false;
    const auto absorb = [this, &cell](Kind kind) {
        queueAction(GameBoardActionDataSet::create(kind, 1.0f, std::vector<IntCoord>{cell}));
        return true;
    };
    // The order of the checks decides which cover breaks first, and one hit queues a single break:
    // a tile with both a chain and ice gets LockBreak, and the ice is left for a later hit.
    if (tile->get(Property::Chain) > 0) return absorb(Kind::LockBreak);
    if (tile->get(Property::Stone) > 0) return absorb(Kind::BlockBreak);
    if (tile->get(Property::Water) != 0) return absorb(Kind::WaterBreak);
    if (tile->get(Property::Ice) != 0) return absorb(Kind::IceBreak);
    // The overlay goes with its bubble.
    if (tile->get(Property::Laser) > 0) endLaserAni(cell);
    return false;
}

void GameLayer::doDeleteAtByMatchAt(const IntCoord& cell, DeleteType type, float delay) {
    TileModel* tile = levelModel ? levelModel->tile(cell) : nullptr;
    if (!tile) return;
    // A bubble already on its way out is not destroyed a second time (it would score and count twice).
    if (boardActions.hasUnfinishedDestruction(cell)) return;
    // Set only after the check above, so a call that is turned away leaves the tile and the counts
    // as they were.
    tile->destroyMark = 1;
    const int bubbleType = tile->type();
    const Kind kind = destructionKindOf(bubbleType);
    auto action = GameBoardActionDataSet::create(kind, delay, std::vector<IntCoord>{cell});
    action->deleteType = type;
    // The first slime bomb type gives level 1, the next one level 2.
    if (kind == Kind::SmilebombDeleted) action->level = bubbleType - toInt(BallProperty::SlimeBombFirst) + 1;
    // The combo is stored with the action because it may have changed by the time the action plays
    // out.
    if (kind == Kind::ColorDeleted) action->comboAtCreation = combo;
    queueAction(std::move(action));
    // Counting happens when the destruction is queued, not when it plays. A bubble with a second
    // colour counts once under its type and once under that colour.
    destroyBallCounts[bubbleType] += 1;
    if (const int second = tile->secondColor(); second != 0) destroyBallCounts[second] += 1;
}

// Sets off the lava within radius 1 of the cell. These actions are queued directly, so covers are
// not consulted and destroyBallCounts is not raised here.
void GameLayer::doDeleteAtByAroundAt(const IntCoord& cell) {
    if (!levelModel) return;
    std::vector<IntCoord> around;
    levelModel->findBombRangeBubble(cell, 1, around);
    for (const IntCoord& n : around) {
        if (levelModel->tileAt(n).type() != toInt(BallProperty::Lava)) continue;
        // A lava already bursting bursts once.
        if (boardActions.hasUnfinishedDestruction(n)) continue;
        queueAction(GameBoardActionDataSet::create(Kind::LavaDeleted, 1.0f, std::vector<IntCoord>{n}));
    }
}

void GameLayer::doDeleteAtByCoverAt(const IntCoord& cell) {
    // Only a tile with its Fire property set yields energy. The action is given an endless
    // duration, so it lasts until its tag is set to over, as flyFireEnergy does when the picture
    // arrives.
    if (!levelModel || levelModel->tileAt(cell).get(Property::Fire) == 0) return;
    queueAction(GameBoardActionDataSet::create(Kind::FireEnergyAdd,
                                               static_cast<float>(GameBoardActionDataSet::kEndless),
                                               std::vector<IntCoord>{cell}));
}

namespace {

// The radius-2 neighbours a dye reaches: occupied, showing a colour, no laser, gate not closed.
template <class ColourOf>
void dyeAround(GameLayer& layer, const IntCoord& cell, ColourOf colourOf) {
    const LevelModel& model = *layer.levelModel;
    // The offsets depend on the row they are asked for, so they must be fetched with the row of
    // the centre cell and not reused for another row.
    for (const IntCoord& offset : model.neibourCoords(cell.row, kDyeRadius)) {
        const IntCoord n = cell + offset;
        // Offsets near the border can point outside the board; these are dropped before the tile
        // is read.
        if (!LevelModel::isValidCoord(n)) continue;
        const TileModel& tile = model.tileAt(n);
        if (!colourEligible(tile) || tile.get(Property::Laser) != 0 || tile.get(Property::Flip) > 1) continue;
        auto dye = GameBoardActionDataSet::create(Kind::Dyeing, 1.0f, std::vector<IntCoord>{n});
        // colourOf runs once for each neighbour that passes the checks, so the callable decides
        // whether all get one colour or each draws its own.
        dye->color = colourOf();
        layer.boardActions.append(GameBoardActionArray::kDestroyList, std::move(dye));
    }
}

}  // namespace

void GameLayer::dyeingColorBySingleColorBubble(const IntCoord& cell, int color) {
    if (!levelModel) return;
    dyeAround(*this, cell, [color] { return color; });
}

void GameLayer::dyeingColorByRainbowBubble(const IntCoord& cell) {
    if (!levelModel) return;
    // The draw sits inside the callable, so every dyed neighbour gets a separate random colour,
    // unlike the inkpot below.
    dyeAround(*this, cell, [this] { return levelModel->randColor(random); });
}

void GameLayer::dyeingColorByInkpotBubble(const IntCoord& cell) {
    if (!levelModel) return;
    const int type = levelModel->tileAt(cell).type();
    // A pot of a random colour gives all its neighbours one colour, drawn before they are dyed.
    const int color = type >= toInt(BallProperty::InkpotFirst) && type <= toInt(BallProperty::InkpotLast)
                          ? type - toInt(BallProperty::InkpotRandom)
                          : levelModel->randColor(random);
    dyeAround(*this, cell, [color] { return color; });
}

void GameLayer::trySmileSpread(const IntCoord& cell, int radius) {
    if (!levelModel) return;
    for (const IntCoord& offset : levelModel->neibourCoords(cell.row, radius)) {
        const IntCoord n = cell + offset;
        if (!LevelModel::isValidCoord(n)) continue;
        const TileModel& tile = levelModel->tileAt(n);
        // Only bubbles showing a colour can be covered, and acceptsSpread turns away tiles that
        // already carry something which blocks it.
        if (!colourEligible(tile) || !tile.acceptsSpread()) continue;
        queueAction(GameBoardActionDataSet::create(Kind::SmileSpread, 1.0f, std::vector<IntCoord>{n}));
    }
}

// Hits the whole row of the cell, whatever the colours. Covers absorb the hit as in a match, and a
// bubble whose destruction is already pending is skipped by doDeleteAtByMatchAt.
void GameLayer::deleteByLightingBall(const IntCoord& cell) {
    if (!levelModel) return;
    for (int col = 0; col < LevelModel::kCols; ++col) {
        const IntCoord c{cell.row, col};
        const TileModel& tile = levelModel->tileAt(c);
        const int type = tile.type();
        // Empty cells, rocks, black holes and single-colour bubbles are left untouched by the
        // lightning.
        if (type == 0 || type == toInt(BallProperty::Rock) || type == toInt(BallProperty::BlackHole) ||
            type == toInt(BallProperty::SingleColor)) {
            continue;
        }
        if (!doEffectAtByMatchAt(c)) doDeleteAtByMatchAt(c, Matching, 1.0f);
    }
}

void GameLayer::addStepByAddStepBubble(const IntCoord& cell) {
    // Any type other than AddStepPlus takes a shot away, so the tile must still hold its type when
    // this is called.
    const bool plus = levelModel && levelModel->tileAt(cell).type() == toInt(BallProperty::AddStepPlus);
    addRemainingbubble(plus ? 1 : -1, false);
}

// Unlike the dyeing functions this queues nothing: the nodes change at once and the tiles are only
// read.
void GameLayer::changeSingleColorBall(int color) {
    if (!levelModel || !bubbleLayer) return;
    for (int row = rowCount; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (levelModel->tileAt(row, col).type() != toInt(BallProperty::SingleColor)) continue;
            // A tile can have the type while its node is missing or of another class; the cast
            // skips such cells.
            if (auto* bubble = dynamic_cast<SingleColorBubble*>(bubbleNodeAt({row, col})))
                bubble->change(color);
        }
    }
}

// Shakes the neighbours of whatever the landing hits. It repeats the search of findDeleteBubble,
// so it also resets the search marks, but it destroys nothing.
void GameLayer::playImpactEffect(const IntCoord& cell, int type) {
    if (!levelModel) return;
    std::vector<IntCoord> group;
    findGroup(cell, type, group);
    // A colour group of 2 or fewer will not burst, so only the neighbours of the landing cell
    // wobble.
    if (type != toInt(BallProperty::Bomb) && group.size() <= 2) group.assign(1, cell);
    for (const IntCoord& member : group) {
        const LevelModel::OffsetList& offsets = levelModel->neibourCoords(member.row, 1);
        // The index doubles as the index into kWobble, so the radius-1 offsets must keep the order
        // described at that table; the limit of 6 is its size.
        for (size_t i = 0; i < offsets.size() && i < 6; ++i) {
            const IntCoord n = member + offsets[i];
            if (n.row < 0 || n.col < 0 || n.col >= LevelModel::kCols) continue;
            if (!levelModel->tileAt(n).occupied()) continue;
            engine::Node* node = bubbleNodeAt(n);
            // A bubble bordering several members of the group is reached more than once. Skipping
            // nodes with a running action gives it one wobble and leaves other movements
            // undisturbed.
            if (!node || node->runningActionCount() != 0) continue;
            const engine::Vec2 d = kWobble[i];
            // The second move is the exact opposite of the first, so the bubble ends where it
            // began.
            node->run(act::sequence({act::moveBy(kWobbleOut, d), act::moveBy(kWobbleBack, {-d.x, -d.y})}));
        }
    }
}

void GameLayer::addScore(DeleteType type) {
    // A bubble destroyed by the fire ball is worth 50 points, any other way 20.
    addScore(type == FireBall ? 50 : 20);
}

void GameLayer::addScore(int points) {
    score += points;
    if (gameForm) gameForm->setScoreText(score, false);
}

void GameLayer::setCombo(int n) {
    combo = n;
    // The bar is full at a combo of 6, so a combo of 3 fills half of it. The combo itself is not
    // capped here.
    if (gameForm) gameForm->setFireEnergyBar(static_cast<float>(combo), 6);
}

void GameLayer::addCombo(int n) {
    setCombo(combo + n);
}

void GameLayer::collectTaskBubble(int type) {
    // Adds to the same tally that destructions raise, so collected and destroyed bubbles of a type
    // are counted together.
    destroyBallCounts[type] += 1;
}
