// CloudBubble (13): the skeleton "ball_effect" looping "cloud_stand"; at death the looks go, the
// sound "sounds/cloud_hit.mp3" plays and the group "dead_cloud" ends the bubble.
#pragma once

#include "gameplay/bubble/Bubble.h"

class CloudBubble : public Bubble {
public:
    static CloudBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    void die() override;
};
