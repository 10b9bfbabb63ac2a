/*
 * Wraps one inner animation player in a node that callers can keep while the player inside is
 * replaced. The factories build the inner player first and give null if there is none, so a new
 * wrapper starts filled. It can become empty later, when resetAnimation gets a reference of
 * another kind that yields no player; the forwarding calls therefore check for an inner player.
 */
#include "orvCore/component/ani/AniPlayer.h"

#include "engine/core/queue.h"

namespace cc {

AniPlayer* AniPlayer::create(BaseAniPlayer* inner) {
    if (!inner) return nullptr;
    return engine::create<AniPlayer>(inner);
}

AniPlayer* AniPlayer::create(const AnimationID& id) {
    return create(BaseAniPlayer::create(id));
}

AniPlayer* AniPlayer::create(int classId, int actionId, int sequenceId, bool selfUpdate, AniPlayState state,
                             AniPlayType type) {
    return create(BaseAniPlayer::create(classId, actionId, sequenceId, selfUpdate, state, type));
}

AniPlayer* AniPlayer::create(const std::string& actorFileName, int actionId, int sequenceId, bool selfUpdate,
                             AniPlayState state, AniPlayType type) {
    return create(BaseAniPlayer::create(actorFileName, actionId, sequenceId, selfUpdate, state, type));
}

bool AniPlayer::init(BaseAniPlayer* inner) {
    if (!inner) return false;
    adopt(inner);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void AniPlayer::adopt(BaseAniPlayer* inner) {
    inner_ = inner;
    if (inner) add(inner);
}

void AniPlayer::resetAnimation(const AnimationID& id) {
    if (!inner_) {
        adopt(BaseAniPlayer::create(id));
        return;
    }
    // Both sides are player kinds: clip to clip (1 and 1) resets in place, while a reference
    // without data gives 0 and goes on to the replacement below.
    if (BaseAniPlayer::getPlayerType(id) == inner_->getPlayerType()) {
        inner_->resetAnimation(id);
        return;
    }
    // The old player may be the one whose callback is running: it leaves at the queue's next run.
    engine::Ptr<BaseAniPlayer> old(inner_);
    old->setVisible(false);
    // The captured pointer keeps the old player alive until the queue has run, after inner_ has
    // let go of it.
    engine::MainQueue::shared().post([old] { old->detach(); });
    inner_.reset();
    // Callbacks, colour and blend set on the old player are not carried over; callers must set
    // them again. If creation gives null the wrapper stays empty, and a later reset fills it
    // through the first branch.
    adopt(BaseAniPlayer::create(id));
}

AniPlayer* AniPlayer::clone(bool) {
    if (!inner_) return nullptr;
    // A player kind that does not override clone returns null, which create turns into a null
    // copy. Position is not copied.
    AniPlayer* copy = create(inner_->clone(false));
    if (!copy) return nullptr;
    copy->setScaleX(scaleX());
    copy->setScaleY(scaleY());
    copy->setScaleZ(scaleZ());
    copy->setRotationX(rotationX());
    copy->setRotationY(rotationY());
    return copy;
}

void AniPlayer::setCheckI18nFunc(BaseAniPlayer::I18nFunction function, const std::string& text) {
    if (inner_) inner_->setI18nFunc(std::move(function), text);
}

int AniPlayer::getPlayerType() {
    return inner_ ? inner_->getPlayerType() : BaseAniPlayer::kNone;
}

// Without an inner player the function is dropped, not kept for one adopted later.
void AniPlayer::setPlayOverFunction(BaseAniPlayer::PlayOverFunction function) {
    if (inner_) inner_->setPlayOverFunction(std::move(function));
}

void AniPlayer::setEventNameListener(BaseAniPlayer::EventNameListener listener) {
    if (inner_) inner_->setEventNameListener(std::move(listener));
}

void AniPlayer::setCustomBlendFunc(engine::Blend blend) {
    if (inner_) inner_->setCustomBlendFunc(blend);
}

engine::Rect AniPlayer::getCollisionBox() {
    return inner_ ? inner_->getCollisionBox() : engine::Rect();
}

void AniPlayer::update(float dt) {
    if (inner_) inner_->update(dt);
}

engine::Color3B AniPlayer::getColor() const {
    return inner_ ? inner_->getColor() : engine::Color3B::white();
}

void AniPlayer::setColor(engine::Color3B color) {
    if (inner_) inner_->setColor(color);
}

}  // namespace cc
