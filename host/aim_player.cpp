#include "aim_player.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/view/view.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/aim/AimWalk.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/shooter/Battery.h"

namespace orv::host {
namespace {

constexpr int kBurstBonus = 1000;
constexpr int kMinGroup = 3;

// The walk the aim line makes for a touch at the world point (as AimLine::curveLine sets it up).
void walkFrom(GameLayer& layer, AimLine& aim, engine::Vec2 world, AimWalkResult& out) {
    AimWalkInput input;
    input.origin = aim.position();
    input.angle = AimWalk::aimAngle(aim.toLocal(world));
    input.limits = {aim.getLeftWall(), aim.getRightWall(), aim.getTop(), aim.getBottom()};
    input.fireBall = aim.getBallType() == toInt(BallProperty::FireBall);
    input.longLine = aim.isLongLine();
    input.laserStyle = aim.isLaserStyle();
    input.topLineInScreen = layer.lineInScreen();
    if (input.fireBall) input.fireBallTop = aim.toLocal(layer.toWorld({0, layer.getTopLineHeight()})).y;
    const BoardGeometry geometry = layer.geometry();
    const BoardCollider collider(*layer.levelModel, geometry, layer.rowCount);
    AimWalk::walk(input, collider, out);
}

// The built-in player weighs every landing on one scratch copy of the board, made once per shot. A
// landing changes the scratch board in known places only (the landing cell, the group, the search
// marks of the rows it clears and of the cells the searches take); putBack restores exactly those
// from the board, so each landing is weighed on the board as it is.
class Scratch {
public:
    Scratch(const LevelModel& model, int rows) : model_(model), board_(model), rows_(rows) {}

    LevelModel& board() { return board_; }
    // Cells whose tiles the weighing changed.
    void touched(const LevelModel::CellList& cells) {
        touched_.insert(touched_.end(), cells.begin(), cells.end());
    }
    void touched(const IntCoord& cell) { touched_.push_back(cell); }

    void putBack() {
        for (const IntCoord& cell : touched_) {
            if (TileModel* tile = board_.tile(cell)) *tile = model_.tileAt(cell);
        }
        touched_.clear();
        const int last = std::min(rows_, LevelModel::kRows - 1);
        for (int row = 0; row <= last; ++row) {
            for (int col = 0; col < LevelModel::kCols; ++col)
                board_.tile(row, col)->searchMark = model_.tileAt(row, col).searchMark;
        }
    }

private:
    const LevelModel& model_;
    LevelModel board_;
    int rows_;
    LevelModel::CellList touched_;
};

// Occupied cells no longer joined to the top row once the group is gone.
int looseAfter(Scratch& scratch, const LevelModel::CellList& group, int rows) {
    LevelModel& board = scratch.board();
    for (const IntCoord& cell : group) {
        if (TileModel* tile = board.tile(cell)) tile->clear();
    }
    board.clearSearchMarks(0, rows);
    LevelModel::CellList held;
    for (int col = 0; col < LevelModel::kCols; ++col) {
        const IntCoord top{0, col};
        if (board.tileAt(top).occupied() && !board.tileAt(top).searchMark)
            board.dfs(top, LevelModel::DFS::Any, 0, false, held);
    }
    scratch.touched(held);
    int occupied = 0;
    for (int row = 0; row <= rows; ++row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (board.tileAt(row, col).occupied()) ++occupied;
        }
    }
    return occupied - static_cast<int>(held.size());
}

// What a ball of the type landing in the cell would do.
AimChoice judge(Scratch& scratch, int rows, const IntCoord& cell, int type) {
    AimChoice choice;
    choice.landing = cell;
    LevelModel& board = scratch.board();
    scratch.touched(cell);
    board.tile(cell)->setType(type);
    board.clearSearchMarks(0, rows);
    LevelModel::CellList group;
    if (type == toInt(BallProperty::Bomb)) {
        board.findBombRangeBubble(cell, 2, group);
    } else {
        board.findContactBubble(cell, type, true, group);
    }
    scratch.touched(group);
    choice.group = static_cast<int>(group.size());
    if (choice.group >= kMinGroup || type == toInt(BallProperty::Bomb)) {
        choice.loose = looseAfter(scratch, group, rows);
        choice.value = kBurstBonus + choice.group + 2 * choice.loose;
    } else {
        choice.value = choice.group;
    }
    scratch.putBack();
    return choice;
}

}  // namespace

std::optional<AimChoice> AimPlayer::choose(GameLayer& layer, const engine::View& view) {
    AimLine* aim = layer.aimLine;
    Bubble* ball = layer.battery ? layer.battery->getMainBall() : nullptr;
    if (!aim || !ball || !layer.levelModel) return std::nullopt;
    const int type = ball->getTypeId();
    const int rows = layer.rowCount;

    std::optional<AimChoice> best;
    std::map<IntCoord, AimChoice> judged;
    Scratch scratch(*layer.levelModel, rows);
    AimWalkResult walk;
    const int steps = static_cast<int>((AimWalk::kMaxAngle - AimWalk::kMinAngle) / kAngleStep);
    for (int i = 0; i <= steps; ++i) {
        // 270, 270.5, 269.5, 271, 269, ...
        const float offset = kAngleStep * static_cast<float>((i + 1) / 2) * (i % 2 == 1 ? 1.0f : -1.0f);
        const float wanted = 270.0f + offset;
        if (!AimWalk::isAccepted(wanted)) continue;
        const float radians = wanted * AimWalk::kDegreesToRadians;
        const engine::Vec2 node{kReach * std::cos(radians), -kReach * std::sin(radians)};
        // The point as the view hands it over: through pixels and back.
        const engine::Vec2 touch = view.toWorld(view.toPixels(aim->toWorld(node)));
        walkFrom(layer, *aim, touch, walk);
        if (!walk.accepted || walk.pathPoints.empty()) continue;
        const BoardGeometry geometry = layer.geometry();
        const BoardCollider collider(*layer.levelModel, geometry, rows);
        const IntCoord cell =
            collider.getPlaceCoord(walk.hitCell, walk.lastBouncePoint, walk.pathPoints.back());
        if (!LevelModel::isValidCoord(cell)) continue;
        auto it = judged.find(cell);
        if (it == judged.end()) it = judged.emplace(cell, judge(scratch, rows, cell, type)).first;
        if (!best || it->second.value > best->value) {
            best = it->second;
            best->touch = touch;
            best->angle = AimWalk::aimAngle(aim->toLocal(touch));
        }
    }
    return best;
}

}  // namespace orv::host
