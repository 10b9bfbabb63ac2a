// InkpotBubble (32-38): the skeleton "ball_effect_1" looping "ranseqiu_stand"; at death everything
// hides, "sounds/colorball.mp3" plays, the group "ranseqiu_boom" bursts on its own and the skeleton
// plays "ranseqiu_boom" once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class InkpotBubble : public Bubble {
public:
    static InkpotBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
