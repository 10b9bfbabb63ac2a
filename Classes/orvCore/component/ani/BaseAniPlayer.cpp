/*
 * Chooses the concrete player for an actor and holds the small setters that the player kinds
 * share. Creation looks up the actor's animation kind, then calls the clip factory or an installed
 * skeletal creator; an unknown kind or a missing creator gives null. The creators are shared by
 * the whole program, so they must be installed before the first skeletal actor is requested.
 */
#include "orvCore/component/ani/BaseAniPlayer.h"

#include "orvCore/component/ani/ClipAniPlayer.h"
#include "orvCore/component/editorData/AnimationDataSource.h"

namespace cc {

namespace {

// Built on first use, so creators can be installed even during static initialisation.
BaseAniPlayer::SkeletalCreators& skeletalCreators() {
    static BaseAniPlayer::SkeletalCreators creators;
    return creators;
}

}  // namespace

void BaseAniPlayer::setSkeletalCreators(SkeletalCreators creators) {
    skeletalCreators() = std::move(creators);
}

BaseAniPlayer* BaseAniPlayer::create(int classId, int actionId, int sequenceId, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    switch (getAnimationKindByClassID(classId)) {
        case AK_CLIP:
            return ClipAniPlayer::create(classId, actionId, sequenceId, selfUpdate, state, type);
        case AK_SKELETAL:
            // Calling an empty std::function throws, hence the check. The two creators are tested
            // separately: installing only byClassId still leaves creation by name without a
            // skeletal player.
            if (!skeletalCreators().byClassId) return nullptr;
            return skeletalCreators().byClassId(classId, actionId, sequenceId, selfUpdate, state, type);
        case AK_NONE:
            break;
    }
    return nullptr;
}

BaseAniPlayer* BaseAniPlayer::create(const AnimationID& id) {
    return create(id.classID, id.actionID, id.sequenceID, id.selfUpdate, id.playState, id.playType);
}

BaseAniPlayer* BaseAniPlayer::create(const std::string& actorFileName, int actionId, int sequenceId,
                                     bool selfUpdate, AniPlayState state, AniPlayType type) {
    switch (getAnimationKindByActorName(actorFileName)) {
        case AK_CLIP:
            return ClipAniPlayer::create(actorFileName, actionId, sequenceId, selfUpdate, state, type);
        case AK_SKELETAL:
            if (!skeletalCreators().byName) return nullptr;
            return skeletalCreators().byName(actorFileName, actionId, sequenceId, selfUpdate, state, type);
        case AK_NONE:
            break;
    }
    return nullptr;
}

int BaseAniPlayer::getPlayerType(const AnimationID& id) {
    const AnimationKind kind = getAnimationKindByClassID(id.classID);
    // Without a skeletal player kind a skeletal actor is like one without files.
    if (kind == AK_SKELETAL && !skeletalCreators().byClassId) return kNone;
    // The kind is returned as a plain number, so AnimationKind and PlayerType must keep matching
    // values; AniPlayer compares this result with a live player's kind.
    return kind;
}

void BaseAniPlayer::setFlippedX(bool flipped) {
    if (flipped == flipped_) return;
    flipped_ = flipped;
    frameDirty_ = true;
}

// No early return for an unchanged value: the flag starts out true before updates have been
// started.
void BaseAniPlayer::setSelfUpdate(bool selfUpdate) {
    selfUpdate_ = selfUpdate;
    if (selfUpdate) {
        startUpdates();
    } else {
        stopUpdates();
    }
}

void BaseAniPlayer::setCustomBlendFunc(engine::Blend blend) {
    customBlendFunc_ = blend;
    customBlend_ = true;
}

}  // namespace cc
