// BombBubble (200): the picture "bubbles/bomb.png"; at death the picture goes and the skeleton
// "bomb_dead" plays "bomb_dead" once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class BombBubble : public Bubble {
public:
    static BombBubble* create(int type, int row, int col);
    using Bubble::init;
    void die() override;
};
