/*
 * A skeleton bubble with separate clips for appearing, standing and dying.
 */
#include "gameplay/bubble/LightingBubble.h"

LightingBubble* LightingBubble::create(int type, int row, int col) {
    return engine::create<LightingBubble>(type, row, col);
}

bool LightingBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("lightningball", "stand");
    return true;
}

void LightingBubble::die() {
    setTag(-1);
    hide(kHideMain | kHideAnimation | kHideProperties | kHideMask);
    // The clip plays on a new skeleton, so hiding `animation` just before does not hide the death.
    dieByAnimation("lightningball", "dead");
}

void LightingBubble::show() {
    playThenLoop("show", "stand");
}
