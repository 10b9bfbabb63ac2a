/*
 * A skeleton bubble that switches clip and turns when it is fired.
 */
#include "gameplay/bubble/FireBallBubble.h"

FireBallBubble* FireBallBubble::create(int type, int row, int col) {
    return engine::create<FireBallBubble>(type, row, col);
}

bool FireBallBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("fireball", "stand");
    return true;
}

void FireBallBubble::shoot(float angle) {
    if (!animation) return;
    animation->setAnimation(0, "show", true);
    // Only the skeleton turns, not the bubble node, so overlays stay upright. An angle of 270
    // gives 0 and 300 gives 30 degrees.
    animation->setRotation(angle - 270.0f);
}
