// BigBombBubble: the skeleton "bomb_dead" looping "bomb2_stand"; at death everything hides and the
// skeleton plays "bomb2_dead" once, after which the bubble leaves. No type id makes one.
#pragma once

#include "gameplay/bubble/Bubble.h"

class BigBombBubble : public Bubble {
public:
    static BigBombBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
