// AddStepBubble (39-41): the skeleton "zhengfuqiu" standing on "stand_zheng" for 40 (one shot more)
// and "stand_fu" otherwise; a new type id plays the change. At death everything hides and the
// bubble leaves plainly.
#pragma once

#include "gameplay/bubble/Bubble.h"

class AddStepBubble : public Bubble {
public:
    static AddStepBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
    // Stores the id, plays "show_zheng" (40) or "show_fu" once, then loops the matching stand clip.
    void setTypeId(int id) override;

    static const char* standClip(int type);
    static const char* showClip(int type);
};
