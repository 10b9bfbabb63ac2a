// cc::UIProgressBar: the framework's progress bar, control type 4 (the game replaces that type with
// orv::LocalProgressBar). A base bar shows the percent at once; a track bar behind it moves from its
// previous percent to the new one over the track length in frames:
//
//   bar->setPercent(50, false);        // base at 50 now; the track slides from where it was
//
// Values (type 4 records): 0 anchor type, 1 enter action, 2 out action, 3 base bar image, 9 = 1
// radial timers instead of bars, 10 track bar image, 12 track length in frames.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/progress_sprite.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/LoadingBarExtend.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIProgressBar : public CreateT<UIProgressBar, UIBase> {
public:
    using UpdateCallback = std::function<void(UIProgressBar*)>;

    UIProgressBar() = default;

    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    using UIBase::init;

    // The base at once; the track over the track length unless immediate (or without a length).
    void setPercent(float percent, bool immediate);
    float getPercent() const { return percent_; }
    float getTrackPercent() const { return trackPercent_; }
    void setDirection(int direction);
    void setCapInsets(const engine::Rect& insets);
    void setScale9Enabled(bool enabled);
    // The bar or timer of each part; null when absent.
    engine::Node* getBaseBar() const;
    engine::Node* getTrackBar() const;
    void setBaseLoadingBarTexture(const std::string& file);
    void setTrackLoadingBarTexture(const std::string& file);
    void resetBarSize(engine::Size size);
    // Runs every frame before the track moves.
    void setUpdateCallback(UpdateCallback callback) { updateCallback_ = std::move(callback); }

    void update(float dt) override;

private:
    void showTrack(float percent);

    WeakNodeRef<LoadingBarExtend> baseBar_;
    WeakNodeRef<LoadingBarExtend> trackBar_;
    WeakNodeRef<engine::ProgressSprite> baseTimer_;
    WeakNodeRef<engine::ProgressSprite> trackTimer_;
    float percent_ = 0;
    float trackPercent_ = 0;
    float trackFrom_ = 0;
    int trackLength_ = 0;
    int framesLeft_ = 0;
    UpdateCallback updateCallback_;
    bool timerMode_ = false;
};

}  // namespace cc
