/*
 * Computes mission targets, rewards and type draws from the arguments alone, apart from the shared
 * state of rand().
 */
#include "forms/feature/MissionRules.h"

#include <algorithm>
#include <cstdlib>

namespace orv::missionrules {

namespace {
constexpr int kCapFrom = 21;
constexpr int kDrawAttempts = 64;
}  // namespace

int normalTarget(int collectKind, int finished) {
    const int f = std::max(finished, 0);
    // The ramp meets the cap without a jump: f = 20 gives 20 + 40 = 60, or 500 + 1000 = 1500 for
    // the other kinds.
    if (isPropKind(collectKind)) return f < kCapFrom ? 20 + 2 * f : 60;
    return f < kCapFrom ? 500 + 50 * f : 1500;
}

int hardTarget(int collectKind, int finished) {
    const int f = std::max(finished, 0);
    if (isPropKind(collectKind)) return f < kCapFrom ? 40 + 4 * f : 120;
    return f < kCapFrom ? 2000 + 200 * f : 6000;
}

std::vector<Goods> reward(int slot, int level, int prop) {
    // Integer division: level 2500 gives 2, so the easy, normal and hard slots pay 6, 9 and 12 of
    // item 0.
    const int thousands = std::max(level, 0) / 1000;
    switch (slot) {
        case SlotEasy:
            return {{0, thousands * 2 + 2}, {prop, 1}};
        case SlotNormal:
            return {{0, thousands * 3 + 3}, {prop, 2}};
        case SlotHard:
            return {{0, thousands * 4 + 4}, {1, 2}, {2, 2}};
        case SlotTime:
            return {{0, 5}, {1, 1}, {2, 1}};
        default:
            return {};
    }
}

int drawType(int count, int avoid, int current) {
    if (count <= 0) return current;
    if (count == 1) return 0;
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        const int type = std::rand() % count;
        if (type != avoid) return type;
    }
    // An unlucky run of draws: the next row after the one to avoid.
    return (avoid + 1) % count;
}

}  // namespace orv::missionrules
