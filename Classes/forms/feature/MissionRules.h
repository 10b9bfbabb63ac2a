// The daily missions' numbers, as plain code: the targets of the normal and hard missions by their
// bubble kind and the missions already finished, the rewards of the four mission slots, and the
// draw of a new mission type.
#pragma once

#include <vector>

#include "player/Goods.h"

namespace orv::missionrules {

enum Slot : int { SlotEasy = 0, SlotNormal = 1, SlotHard = 2, SlotTime = 3 };

inline constexpr int kEasyTarget = 20;
// Kinds 200 (bomb) and 201 (fire ball) count single props, so their targets are small.
inline bool isPropKind(int collectKind) {
    return collectKind == 200 || collectKind == 201;
}
// After `finished` missions of the slot (a negative count reads as 0); capped from the 21st on.
int normalTarget(int collectKind, int finished);
int hardTarget(int collectKind, int finished);

// The random prop of the easy and normal rewards from one draw r: fire ball (2) when r is odd,
// bomb (1) when it is even.
inline int randomProp(int r) {
    return (r % 2 != 0) ? 2 : 1;
}
// The reward of a slot at the current level (coins grow every 1000 levels), in grant order.
std::vector<Goods> reward(int slot, int level, int prop);

// The next type of a list of `count` rows drawn with the C library's rand(), different from `avoid`
// while another row exists (a single row is taken even when it equals `avoid`); an empty list keeps
// the `current` type. Always ends.
int drawType(int count, int avoid, int current);

}  // namespace orv::missionrules
