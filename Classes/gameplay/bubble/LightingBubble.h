// LightingBubble (202): the skeleton "lightningball" looping "stand"; at death everything hides and
// the skeleton plays "dead" once, after which the bubble leaves.
#pragma once

#include "gameplay/bubble/Bubble.h"

class LightingBubble : public Bubble {
public:
    static LightingBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
    // The appearing effect: "show" once, then "stand" in a loop.
    void show();
};
