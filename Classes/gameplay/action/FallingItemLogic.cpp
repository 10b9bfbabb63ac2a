#include "gameplay/action/FallingItemLogic.h"

#include <random>

#include "engine/services/clock.h"
#include "gameplay/action/GameBoardActionArray.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"

namespace {

using Kind = GameItemActionType;
using Action = GameBoardActionDataSet;

constexpr float kFlyingDelay = 10000;
constexpr uint32_t kMinStdModulus = 2147483647u;

// A new seed for each shuffle: the clock's tick count.
uint32_t clockSeed() {
    return static_cast<uint32_t>(static_cast<uint64_t>(engine::clock().steadyNanos()) & 0xffffffffu);
}

// The falling list's count-down, as the destruction list's.
void countDown(Action& action) {
    if (action.state != Action::kStateRunning) return;
    if (action.delayFrames < 0)
        action.state = Action::kStateFinished;
    else
        --action.delayFrames;
}

// Every flight still under way to the cell is over: its action goes on its next logic step. True
// when there was one.
bool endFlightTo(GameLayer& layer, const IntCoord& cell) {
    if (!layer.boardActions.hasFlightTo(cell)) return false;
    bool ended = false;
    for (const Action::Ptr& held : layer.boardActions.list(GameBoardActionArray::kFallingList)) {
        if (held->type != Kind::Flying || held->coordTo != cell ||
            held->tag == GameBoardActionDataSet::kTagFlyOver)
            continue;
        held->tag = GameBoardActionDataSet::kTagFlyOver;
        ended = true;
    }
    return ended;
}

void queueFalling(GameLayer& layer, const IntCoord& cell) {
    layer.boardActions.append(GameBoardActionArray::kFallingList,
                              Action::create(Kind::Falling, 1.0f, std::vector<IntCoord>{cell}));
    layer.dropCount += 1;
    layer.droppedBubbles += 1;
}

// Moves the fly-ball bubbles of a falling group to free cells next to the bubbles that stay.
void placeFlyBalls(GameLayer& layer, const std::vector<IntCoord>& flyCells) {
    LevelModel& model = *layer.levelModel;
    std::vector<IntCoord> destinations;
    model.findUnusedTile(static_cast<int>(flyCells.size()), layer.rowCount, destinations);
    FallingItemLogic::shuffle(destinations, clockSeed());
    for (size_t i = 0; i < flyCells.size(); ++i) {
        const IntCoord from = flyCells[i];
        if (destinations.empty()) {
            // Ask once more, further down; when even that finds no free cell the rest fall.
            std::vector<IntCoord> more;
            model.findUnusedTile(static_cast<int>(flyCells.size() - i), layer.rowCount + 10, more);
            if (more.empty()) {
                for (size_t j = i; j < flyCells.size(); ++j)
                    queueFalling(layer, flyCells[j]);
                return;
            }
            FallingItemLogic::shuffle(more, clockSeed());
            destinations.insert(destinations.end(), more.begin(), more.end());
        }
        const IntCoord to = destinations.back();
        destinations.pop_back();
        layer.boardActions.append(
            GameBoardActionArray::kFallingList,
            Action::create(Kind::Flying, kFlyingDelay, std::vector<IntCoord>{from, to}));
        TileModel* source = model.tile(from);
        TileModel* target = model.tile(to);
        target->searchMark = source->searchMark;
        target->destroyMark = source->destroyMark;
        target->dropMark = 0;
        target->data = source->data;
        target->set(Property::FlyBall, 0);
        source->clear();
    }
}

}  // namespace

bool FallingItemLogic::groupFalls(const LevelModel& model, const std::vector<IntCoord>& group) {
    size_t clouds = 0;
    for (const IntCoord& cell : group) {
        if (cell.row == 0) return false;
        if (model.tileAt(cell).type() == toInt(BallProperty::Cloud)) ++clouds;
    }
    return clouds == 0 || clouds == group.size();
}

void FallingItemLogic::shuffle(std::vector<IntCoord>& cells, uint32_t seed) {
    uint32_t s = seed % kMinStdModulus;
    std::minstd_rand generator(s == 0 ? 1 : s);
    const size_t n = cells.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        std::uniform_int_distribution<size_t> pick(0, n - 1 - i);
        std::swap(cells[i], cells[i + pick(generator)]);
    }
}

bool FallingItemLogic::update(GameLayer& layer) {
    if (!layer.levelModel) return false;
    LevelModel& model = *layer.levelModel;
    layer.resetBubbleState();
    // The fly-balls of every falling group: they may only go to cells held by bubbles that stay, so
    // they are placed once every group that falls in this search is marked.
    std::vector<IntCoord> flyCells;
    const bool fell = forEachFallingGroup(model, layer.rowCount + 1, [&](const LevelModel::CellList& group) {
        for (const IntCoord& cell : group) {
            TileModel* member = model.tile(cell);
            if (!member || member->dropMark != 0) continue;
            if (member->get(Property::FlyBall) != 0)
                flyCells.push_back(cell);
            else
                queueFalling(layer, cell);
            member->dropMark = 1;
        }
    });
    if (!flyCells.empty()) placeFlyBalls(layer, flyCells);
    return fell;
}

bool FallingItemLogic::run(GameLayer& layer) {
    const GameBoardActionArray::Snapshot actions =
        layer.boardActions.snapshot(GameBoardActionArray::kFallingList);
    if (actions.empty()) return false;
    for (const GameBoardActionDataSet::Ptr& action : actions) {
        if (action->state != Action::kStateNew) continue;
        action->state = Action::kStateRunning;
        if (action->type == Kind::Flying)
            runGameItemActionFlying(layer, *action);
        else if (action->type == Kind::Falling)
            runGameItemActionFalling(layer, *action);
    }
    for (const GameBoardActionDataSet::Ptr& action : actions) {
        if (action->state != Action::kStateRunning) continue;
        if (action->type == Kind::Flying)
            runningGameItemLogicFlying(layer, *action);
        else if (action->type == Kind::Falling)
            runningGameItemLogicFalling(layer, *action);
    }
    return true;
}

void FallingItemLogic::runGameItemActionFalling(GameLayer& layer, GameBoardActionDataSet& action) {
    // The laser overlay goes with the bubble, also one of a kind that has no node.
    if (layer.levelModel && layer.levelModel->tileAt(action.coord).get(Property::Laser) != 0)
        layer.removeLaserAni(action.coord);
    Bubble* bubble = layer.bubbleAt(action.coord);
    if (!bubble) return;
    // A bubble that starts to fall while it still flies ends its flight where it is.
    const bool wasFlying = endFlightTo(layer, action.coord);
    if (wasFlying) bubble->stopActions();
    const engine::Vec2 from = wasFlying && bubble->parent()
                                  ? layer.toLocal(bubble->parent()->toWorld(bubble->position()))
                                  : layer.convertToWorldPosition(action.coord);
    layer.fallFromBoard(bubble, from);
}

void FallingItemLogic::runGameItemActionFlying(GameLayer& layer, GameBoardActionDataSet& action) {
    std::weak_ptr<void> alive = layer.aliveToken();
    const uint64_t serial = action.serial;
    GameLayer* owner = &layer;
    // The flight may end after the layer, or the action, is gone: look both up again.
    layer.flyBall(action.coord, action.coordTo, [owner, alive, serial] {
        if (alive.expired()) return;
        if (GameBoardActionDataSet* held = owner->boardActions.findBySerial(serial))
            held->tag = GameBoardActionDataSet::kTagFlyOver;
    });
}

void FallingItemLogic::runningGameItemLogicFalling(GameLayer& layer, GameBoardActionDataSet& action) {
    countDown(action);
    if (action.state != Action::kStateFinished) return;
    if (layer.levelModel) {
        if (TileModel* tile = layer.levelModel->tile(action.coord)) tile->clear();
    }
    layer.boardActions.erase(&action);
}

void FallingItemLogic::runningGameItemLogicFlying(GameLayer& layer, GameBoardActionDataSet& action) {
    countDown(action);
    // A flight ends when its node has arrived; its frames run out only if the arrival never comes,
    // which then ends it too, so the board still comes to rest.
    if (action.tag == GameBoardActionDataSet::kTagFlyOver || action.state == Action::kStateFinished)
        layer.boardActions.erase(&action);
}
