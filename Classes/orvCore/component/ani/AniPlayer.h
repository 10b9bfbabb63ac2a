// cc::AniPlayer: the wrapper node that UI controls and game code hold. It owns one inner player
// (clip or skeletal) as its child, forwards a few operations to it, and swaps it for a player of the
// other kind when the reference changes kind.
//
//   cc::AniPlayer* icon = cc::AniPlayer::create(cc::AnimationID(classId, itemId));
//   if (icon) parent->add(icon);                         // null: no data for the actor
//   icon->resetAnimation(cc::AnimationID(classId, otherItemId));
#pragma once

#include <string>

#include "engine/core/node.h"
#include "orvCore/component/ani/BaseAniPlayer.h"

namespace cc {

class AniPlayer : public engine::Node {
public:
    // Null when the inner player is null.
    static AniPlayer* create(BaseAniPlayer* inner);
    static AniPlayer* create(const AnimationID& id);
    static AniPlayer* create(int classId, int actionId, int sequenceId, bool selfUpdate, AniPlayState state,
                             AniPlayType type);
    static AniPlayer* create(const std::string& actorFileName, int actionId, int sequenceId, bool selfUpdate,
                             AniPlayState state, AniPlayType type);

    bool init(BaseAniPlayer* inner);

    // The inner player, or null.
    BaseAniPlayer* getAniPlayer() const { return inner_.get(); }

    // Changes the animation: in place when the kind stays; otherwise the old player is hidden at once
    // and removed at the queue's next run, and a new one (when the reference has data) takes its place.
    void resetAnimation(const AnimationID& id);
    // A new wrapper around a copy of the inner player, with this wrapper's scale and rotation; null
    // without an inner player.
    AniPlayer* clone(bool deep);
    // A clip player looks its images up through the function; a skeletal player takes the text as its skin.
    void setCheckI18nFunc(BaseAniPlayer::I18nFunction function, const std::string& text);

    // Forwarded to the inner player; without one nothing happens and the kind is 0.
    virtual int getPlayerType();
    virtual void setPlayOverFunction(BaseAniPlayer::PlayOverFunction function);
    virtual void setEventNameListener(BaseAniPlayer::EventNameListener listener);
    virtual void setCustomBlendFunc(engine::Blend blend);
    // The inner player's collision box; the zero rectangle without one.
    engine::Rect getCollisionBox();

    // Runs the inner player's update (a clip player that does not update itself steps here).
    void update(float dt) override;
    // The inner player's colour; white without one.
    engine::Color3B getColor() const;
    void setColor(engine::Color3B color) override;

private:
    void adopt(BaseAniPlayer* inner);

    // A child; also held here, so a player taken out of the tree by others stays valid.
    engine::Ptr<BaseAniPlayer> inner_;
};

}  // namespace cc
