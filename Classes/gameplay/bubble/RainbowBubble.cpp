/*
 * A skeleton bubble that dies with a sound, a clip and a burst, the clip deciding when it leaves.
 */
#include "gameplay/bubble/RainbowBubble.h"

RainbowBubble* RainbowBubble::create(int type, int row, int col) {
    return engine::create<RainbowBubble>(type, row, col);
}

bool RainbowBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("ball_effect", "ranseqiu_stand");
    return true;
}

void RainbowBubble::die() {
    setTag(-1);
    // Only the looks are hidden; overlays and mask remain as they are while the death clip plays.
    hide(kHideMain | kHideAnimation);
    playSound("sounds/colorball.mp3");
    dieByAnimation("ball_effect", "ranseqiu_boom");
    addEffect("ranseqiu_boom", kDeathEffectZ);
}
