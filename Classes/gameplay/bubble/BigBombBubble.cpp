/*
 * Shows a looping skeleton and, at death, hides it before adding a second one whose finished clip
 * triggers the removal.
 */
#include "gameplay/bubble/BigBombBubble.h"

BigBombBubble* BigBombBubble::create(int type, int row, int col) {
    return engine::create<BigBombBubble>(type, row, col);
}

bool BigBombBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("bomb_dead", "bomb2_stand");
    return true;
}

void BigBombBubble::die() {
    setTag(-1);
    hideAll();
    dieByAnimation("bomb_dead", "bomb2_dead");
}
