/*
 * A skeleton bubble that dies with a sound, a one-shot clip and a particle burst.
 */
#include "gameplay/bubble/InkpotBubble.h"

InkpotBubble* InkpotBubble::create(int type, int row, int col) {
    return engine::create<InkpotBubble>(type, row, col);
}

bool InkpotBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("ball_effect_1", "ranseqiu_stand");
    return true;
}

void InkpotBubble::die() {
    setTag(-1);
    // Hiding comes before the effects are added, so it reaches the old looks and not the new death
    // skeleton.
    hideAll();
    playSound("sounds/colorball.mp3");
    dieByAnimation("ball_effect_1", "ranseqiu_boom");
    addEffect("ranseqiu_boom", kDeathEffectZ);
}
