/*
 * An overlay that loops a skeleton clip from a random starting time.
 */
#include "gameplay/bubble/FireCover.h"

#include "engine/services/random.h"

FireCover* FireCover::create(int index, int value) {
    return engine::create<FireCover>(index, value);
}

bool FireCover::init(int i, int v) {
    if (!Cover::init(i, v)) return false;
    cc::Spine* fire = cc::Spine::create(kSkeleton, "");
    // Still a success, so the cover exists and can be found by its overlay name.
    if (!fire) return true;
    animation = fire;
    cc::TrackEntry* entry = fire->setAnimation(0, kClip, true);
    // The duration is read from the entry that setAnimation returns, so the clip must be started
    // before the random time is drawn.
    const float duration = fire->getAnimationDuration(entry);
    // [0, duration); the skeleton advances from time 0 by that much.
    fire->setTime(static_cast<float>(engine::random().uniformReal(0.0, duration)));
    add(fire);
    return true;
}
