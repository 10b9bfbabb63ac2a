/*
 * Looks and death of the bomb bubble: its tag becomes -1 before the burst plays, so a search by
 * cell tag no longer finds the dying node.
 */
#include "gameplay/bubble/SmilebombBubble.h"

SmilebombBubble* SmilebombBubble::create(int type, int row, int col) {
    return engine::create<SmilebombBubble>(type, row, col);
}

bool SmilebombBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("ball_effect", "slimebomb_stand");
    return true;
}

void SmilebombBubble::die() {
    setTag(-1);
    hide(kHideMain | kHideAnimation | kHideProperties | kHideMask);
    playSound("sounds/slimebomb.mp3");
    dieByAnimation("ball_effect", "slimebomb_bomb");
}
