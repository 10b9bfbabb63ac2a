#include "gameplay/bubble/BlackHoleBubble.h"

#include "engine/core/actions/act.h"

BlackHoleBubble* BlackHoleBubble::create(int type, int row, int col) {
    return engine::create<BlackHoleBubble>(type, row, col);
}

void BlackHoleBubble::onStageEnter() {
    Bubble::onStageEnter();
    // A bubble taken off without cleanup keeps its spin; entering again must not add a second one.
    if (!mainSprite || mainSprite->hasActionTagged(kSpinTag)) return;
    engine::Action* spin = engine::act::repeatForever(engine::act::rotateBy(kSpinSeconds, 360));
    if (!spin) return;
    spin->setTag(kSpinTag);
    mainSprite->run(spin);
}
