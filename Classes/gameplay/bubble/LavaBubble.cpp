/*
 * A skeleton bubble that hides all its parts and bursts at death.
 */
#include "gameplay/bubble/LavaBubble.h"

LavaBubble* LavaBubble::create(int type, int row, int col) {
    return engine::create<LavaBubble>(type, row, col);
}

bool LavaBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("ball_effect", "zhadanqiu_stand");
    return true;
}

void LavaBubble::die() {
    setTag(-1);
    hide(kHideMain | kHideAnimation | kHideProperties | kHideMask);
    playSound("sounds/battle_bomb_die.mp3");
    dieByAnimation("ball_effect", "zhadanqiu_boom");
    // The burst is a child of the bubble and does not time its removal: particles still alive when
    // the clip completes go with the bubble.
    addEffect("zhadanqiu_boom", kDeathEffectZ);
}
