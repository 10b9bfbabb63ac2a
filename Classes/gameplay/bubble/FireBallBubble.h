// FireBallBubble (201): the skeleton "fireball" looping "stand"; when fired it loops "show",
// turned to the flight direction. It dies plainly.
#pragma once

#include "gameplay/bubble/Bubble.h"

class FireBallBubble : public Bubble {
public:
    static FireBallBubble* create(int type, int row, int col);
    using Bubble::init;
    bool init(int type, int row, int col);
    // Loops "show" and turns the animation by angle - 270 degrees (270 is straight up).
    void shoot(float angle) override;
};
