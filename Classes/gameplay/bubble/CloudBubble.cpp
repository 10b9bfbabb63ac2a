/*
 * A bubble drawn by a looping skeleton whose death is timed by a particle group.
 */
#include "gameplay/bubble/CloudBubble.h"

CloudBubble* CloudBubble::create(int type, int row, int col) {
    return engine::create<CloudBubble>(type, row, col);
}

bool CloudBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("ball_effect", "cloud_stand");
    return true;
}

void CloudBubble::die() {
    setTag(-1);
    // Overlays and mask are not in the flags, so they keep their visibility until the bubble
    // leaves.
    hide(kHideMain | kHideAnimation);
    playSound("sounds/cloud_hit.mp3");
    dieByParticles("dead_cloud");
}
