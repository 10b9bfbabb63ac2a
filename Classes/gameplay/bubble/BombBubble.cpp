/*
 * At death hides just the picture; the end of the clip removes the bubble.
 */
#include "gameplay/bubble/BombBubble.h"

BombBubble* BombBubble::create(int type, int row, int col) {
    return engine::create<BombBubble>(type, row, col);
}

void BombBubble::die() {
    setTag(-1);
    hide(kHideMain);
    dieByAnimation("bomb_dead", "bomb_dead");
}
