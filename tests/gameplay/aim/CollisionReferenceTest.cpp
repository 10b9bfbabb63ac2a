// BoardCollider::getCollinsion against the plain scan written straight from its rule (every row of
// the window, lowest first, every occupied cell, the outer cells also through their circles beyond
// the walls), on random boards and geometries, at points all over and around the window.
#include <gtest/gtest.h>

#include <random>

#include "gameplay/aim/BoardCollider.h"
#include "gameplay/bubble/Circle.h"

namespace {

// The scan order settles ties: rows run downwards from rowCount and columns upwards, and the first
// touching circle returns at once, so the highest row index wins, then the smaller column.
IntCoord plainCollision(const LevelModel& model, const BoardGeometry& geometry, int rowCount,
                        engine::Vec2 p) {
    const Circle shot(p, BoardCollider::kShotRadius);
    // Both ends of the window are searched, so it spans kWindowRows + 1 rows; with a small
    // rowCount it is cut off at row 0.
    const int top = rowCount - BoardCollider::kWindowRows > 0 ? rowCount - BoardCollider::kWindowRows : 0;
    for (int row = rowCount; row >= top; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (!model.tileAt(row, col).occupied()) continue;
            const engine::Vec2 centre = geometry.worldPosition(row, col);
            if (Circle(centre, BoardCollider::kCellRadius).intersectsCircle(shot)) return {row, col};
            // Only the two outer columns get a second circle, one cell width further out. With a
            // width of 62, a column 10 centre at x 656 also answers around 718.
            const float wall = col == LevelModel::kCols - 1 ? BoardGeometry::kCellWidth
                               : col == 0                   ? -BoardGeometry::kCellWidth
                                                            : 0;
            if (wall != 0 &&
                Circle({centre.x + wall, centre.y}, BoardCollider::kCellRadius).intersectsCircle(shot))
                return {row, col};
        }
    }
    return IntCoord::NPOS;
}

TEST(CollisionReference, MatchesThePlainScanEverywhere) {
    // The fixed seed makes the draws repeatable, so the board number in a failure message can be
    // replayed.
    std::mt19937 gen(4711);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<float> jitter(-45.0f, 45.0f);
    for (int board = 0; board < 20; ++board) {
        LevelModel model;
        const int rows = 1 + percent(gen) % 40;
        const int holes = percent(gen) % 60;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c) {
                if (percent(gen) >= holes) model.tile(r, c)->setType(1 + percent(gen) % 6);
            }
        }
        BoardGeometry geometry;
        geometry.boardLeft = 5.0f + static_cast<float>(percent(gen) % 7) * 0.5f;
        geometry.levelRows = rows;
        geometry.baseY = BoardGeometry::computeBaseY(1296, rows) + percent(gen) % 30;
        geometry.rowOffset = percent(gen) % 5 - 2;
        // Up to two filled rows may lie past rowCount, where neither search may find them; the
        // clamp covers a one-row board with a draw of 2.
        const int rowCount = std::max(0, rows - percent(gen) % 3);
        const BoardCollider collider(model, geometry, rowCount);
        // A grid of points over the window and beyond the walls, then points near cell centres.
        for (float y = -100; y <= 1400; y += 17.3f) {
            for (float x = -120; x <= 840; x += 14.1f) {
                const engine::Vec2 p{x, y};
                ASSERT_EQ(collider.getCollinsion(p), plainCollision(model, geometry, rowCount, p))
                    << "board " << board << " at " << x << "," << y;
            }
        }
        // The probes reach one row above the window and one column past either side. A jitter of
        // up to 45 per axis straddles the edge of the hit radius, where rounding would show first.
        for (int probe = 0; probe < 2000; ++probe) {
            const engine::Vec2 centre =
                geometry.worldPosition(rowCount - percent(gen) % 13, percent(gen) % 13 - 1);
            const engine::Vec2 p = centre + engine::Vec2{jitter(gen), jitter(gen)};
            ASSERT_EQ(collider.getCollinsion(p), plainCollision(model, geometry, rowCount, p))
                << "board " << board << " at " << p.x << "," << p.y;
        }
    }
}

}  // namespace
