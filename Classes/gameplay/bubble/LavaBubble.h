// LavaBubble (14): the skeleton "ball_effect" looping "zhadanqiu_stand"; at death everything hides,
// "sounds/battle_bomb_die.mp3" plays, the group "zhadanqiu_boom" bursts on its own and the skeleton
// plays "zhadanqiu_boom" once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class LavaBubble : public Bubble {
public:
    static LavaBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
