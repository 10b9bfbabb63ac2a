// A play field for aim and collision tests: a 720 x 1296 layer, the board 5 points in, the aim line
// at (360, 200) with its walls on the layer's edges, and a tiny board written as text (BoardText).
#pragma once

#include <memory>
#include <string>

#include "../board/BoardText.h"
#include "gameplay/aim/AimWalk.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/layer/BoardGeometry.h"

struct AimBoard {
    static constexpr float kWidth = 720;
    static constexpr float kHeight = 1296;
    static constexpr float kRopeHeight = 12;
    static constexpr engine::Vec2 kOrigin{360, 200};

    std::unique_ptr<LevelModel> model;
    BoardGeometry geometry;
    int rowCount = 0;

    explicit AimBoard(const char* board, int rows = -1) : model(boardtext::parseModel(board)) {
        const int r = rows >= 0 ? rows : static_cast<int>(model->rows);
        model->rows = static_cast<uint32_t>(r);
        rowCount = r;
        geometry.boardLeft = 5;
        geometry.levelRows = r;
        geometry.baseY = BoardGeometry::computeBaseY(kHeight, r);
        geometry.rowOffset = r <= 9 ? -1 : 0;
    }

    BoardCollider collider() const { return BoardCollider(*model, geometry, rowCount); }

    // The top limit in the play layer, as the layer sets it.
    float topInLayer() const {
        const int r = geometry.levelRows;
        return static_cast<float>(BoardGeometry::topLimitY(kRopeHeight, geometry.baseY, r, r < 10));
    }

    AimWalkInput input(float angle) const {
        AimWalkInput in;
        in.origin = kOrigin;
        in.angle = angle;
        in.limits.left = -kWidth / 2;
        in.limits.right = kWidth / 2;
        in.limits.bottom = -kOrigin.y - 54;
        in.limits.top = topInLayer() - kOrigin.y;
        in.fireBallTop = in.limits.top;
        return in;
    }

    AimWalkResult walk(const AimWalkInput& in) const {
        AimWalkResult out;
        const BoardCollider c = collider();
        AimWalk::walk(in, c, out);
        return out;
    }

    // The path's shape: "L" / "R" for a bounce off the left / right wall, "T" off the top, then how
    //  it ended: "hit r,c", "top", "bottom" or "wall" (or "-" when there is no path).
    std::string shape(const AimWalkResult& out) const {
        if (out.pathPoints.empty()) return "-";
        std::string s;
        for (size_t i = 0; i + 1 < out.pathPoints.size(); ++i) {
            const engine::Vec2 p = out.pathPoints[i];
            if (p.x == 0) {
                s += "L ";
            } else if (p.x == kWidth) {
                s += "R ";
            } else if (p.y == topInLayer()) {
                s += "T ";
            } else {
                s += "? ";
            }
        }
        if (!out.hitCell.isNpos())
            return s + "hit " + std::to_string(out.hitCell.row) + "," + std::to_string(out.hitCell.col);
        const engine::Vec2 end = out.pathPoints.back();
        if (end.x <= 0 || end.x >= kWidth) return s + "wall";
        return s + (end.y > kOrigin.y ? "top" : "bottom");
    }
};
