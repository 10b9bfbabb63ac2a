// orv::LocalProgressBar: the game's progress bar, which replaces control type 4. A base bar shows
// the percentage at once; an optional trailing bar behind it follows over a fixed number of frames,
// so a change is seen as a jump and then a slide. Radial timers can stand in for the bars, and the
// owner can install a function the bar calls every frame:
//
//   auto* energy = dynamic_cast<orv::LocalProgressBar*>(form->findChildByName("battleui", "or12"));
//   energy->setPercent(shots, maxShots, false);                       // value x 100 / maximum
//   energy->setRefreshFunc([](orv::LocalProgressBar* bar) { ... });   // every frame, until cleared
//
// Values (type 4 records): 0 anchor type, 1 enter action, 2 out action, 3 base image, 4 initial
// percent, 5 base colour (ARGB; alpha the opacity), 6 direction, 7-8 position of the base bar or
// timer, 9 add the trailing part (1), 10 trailing bar image, 11 trailing colour, 12 trailing steps
// (frames), 13 the animation lies behind the bars (1), 14 radial timers instead of bars (with an
// image), 15-16 kept, 17 the images are sprite-frame names. Block fields 2-4: an animation.
//
// The percent is stored as given (a maximum of 0 or less, or a value that is not a number, gives
// 0); the bars show it clamped to 0..100. Trailing steps of 0 or less move the trailing part at once.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/progress_sprite.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LoadingBarExtend.h"

namespace orv {

class LocalProgressBar : public cc::CreateT<LocalProgressBar, cc::UIBase> {
public:
    using Direction = LoadingBarExtend::Direction;
    using RefreshFunc = std::function<void(LocalProgressBar*)>;

    LocalProgressBar() = default;

    // The editor initialisation (control type 4).
    bool init(const std::string& formName, const std::string& elementName,
              const cc::UISourceControlData& record);
    using cc::UIBase::init;

    void setPercent(float percent, bool immediate);
    // value x 100 / maximum; a maximum of 0 or less (or a value that is not a number) gives 0.
    void setPercent(float value, float maximum, bool immediate);
    float getPercent() const { return percent_; }
    void setDirection(int direction);
    int getDirection() const { return direction_; }
    // Called with the bar every frame while set; an empty function stops the per-frame update (and
    // with it a trailing movement, until the update runs again).
    void setRefreshFunc(RefreshFunc function);

    // The base and trailing widget of the current mode (a bar or a radial timer); null when absent.
    engine::Node* getBaseBar() const;
    engine::Node* getTrackBar() const;
    LoadingBarExtend* getBaseLoadingBar() const { return baseBar_.get(); }
    LoadingBarExtend* getTrackLoadingBar() const { return trackBar_.get(); }
    engine::ProgressSprite* getBaseTimer() const { return baseTimer_.get(); }
    engine::ProgressSprite* getTrackTimer() const { return trackTimer_.get(); }
    cc::AniPlayer* getAniPlayer() const { return player_.get(); }
    bool isTimerMode() const { return timerMode_; }
    int getTrailingSteps() const { return trailingSteps_; }
    int getFramesLeft() const { return framesLeft_; }
    // The value the trailing part shows (0 without one).
    float getTrackPercent() const;

    // Both bars take the insets and the control's content size.
    void setCapInsets(const engine::Rect& insets);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setBaseLoadingBarTexture(const std::string& file);
    void setTrackLoadingBarTexture(const std::string& file);
    // Timers are scaled so that their picture covers the size; bars turn nine-slice and take it.
    void resetBarSize(engine::Size size);

    void update(float dt) override;
    // The bars and timers take the control's opacity.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

private:
    LoadingBarExtend* makeBar(const std::string& image, bool frameNames, uint32_t argb);
    engine::ProgressSprite* makeTimer(const std::string& image, bool frameNames, uint32_t argb);
    void showTrack(float value);

    bool scale9_ = false;
    cc::WeakNodeRef<LoadingBarExtend> baseBar_;
    cc::WeakNodeRef<LoadingBarExtend> trackBar_;
    cc::WeakNodeRef<engine::ProgressSprite> baseTimer_;
    cc::WeakNodeRef<engine::ProgressSprite> trackTimer_;
    float percent_ = 0;
    bool percentSet_ = false;  // the first setPercent always applies
    float trailingStart_ = 0;
    int direction_ = LoadingBarExtend::DIR_LEFT_TO_RIGHT;
    int trailingSteps_ = 0;
    int framesLeft_ = 0;
    engine::Color3B baseColour_;
    engine::Color3B trackColour_;
    RefreshFunc refresh_;
    bool timerMode_ = false;
    cc::WeakNodeRef<cc::AniPlayer> player_;
};

}  // namespace orv
