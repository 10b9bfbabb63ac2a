// SmilebombBubble (26-30, spread radius id - 25): the skeleton "ball_effect" looping "slimebomb_stand";
// at death everything hides, "sounds/slimebomb.mp3" plays and the skeleton plays "slimebomb_bomb"
// once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class SmilebombBubble : public Bubble {
public:
    static SmilebombBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
