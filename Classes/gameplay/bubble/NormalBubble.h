// NormalBubble: a bubble of one of the six colours (1-6) or grey (7). Its picture is the colour's
// frame. It dies plainly, or by a cause (dieBy) with the particle effect of that cause.
#pragma once

#include "gameplay/bubble/Bubble.h"

class NormalBubble : public Bubble {
public:
    static NormalBubble* create(int type, int row, int col);

    // `cause` is a GameLayer::DeleteType: 0 matching, 1 fire ball, 2 lava; any other value dies
    // plainly. The tag becomes -1 at once.
    void dieBy(int cause);
    // Each hides the picture, the overlays and the mask and plays its group ("dead_<colour>",
    // "dead_fireball", "dead_lave"); the bubble leaves when the group's last particle has ended, or
    // at once when there is no group (grey bubbles have none for matching).
    void dieByMatching();
    void dieByFireBall();
    void dieByLava();

    // The matching group of a type: "dead_blue" ... "dead_red" for 1 to 6, null otherwise.
    static const char* matchingEffect(int type);

private:
    void dieWithGroup(const char* group);
};
