// RainbowBubble (16): the skeleton "ball_effect" looping "ranseqiu_stand"; at death the looks go,
// "sounds/colorball.mp3" plays, the group "ranseqiu_boom" bursts on its own and the skeleton plays
// "ranseqiu_boom" once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class RainbowBubble : public Bubble {
public:
    static RainbowBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
