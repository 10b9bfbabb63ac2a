// Item ids shared by the player data, rewards and analytics.
#pragma once

enum ItemType : int {
    ItemCoin = 0,
    ItemBomb = 1,
    ItemFireBall = 2,
    ItemThreeBall = 3,  // three-ball mode
    ItemLightning = 4,  // lightning ball, used before a level
    ItemUnused = 5,     // accepted and stored like the others, named by no code
    ItemFiveMoves = 6,  // five extra shots, used before a level
};
