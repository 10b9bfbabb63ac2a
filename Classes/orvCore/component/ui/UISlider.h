// cc::UISlider: control type 11, the engine's slider (track, progress bar and thumb) in a form. The
// user can drag it; the framework reads nothing back from it.
//
// Values (type 11 records): 0 anchor type, 1 enter action, 2 out action, 3 track image, 4 track colour
// ARGB (0 hides the track; otherwise its red, green and blue tint it and its alpha is its opacity),
// 5 thumb image (normal state), 6 progress image, 7 initial percent, 8 maximum percent.
#pragma once

#include <string>

#include "engine/widgets/slider.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UISlider : public CreateT<UISlider, UIBase> {
public:
    UISlider() = default;
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    // The control's user-touch flag, and the slider enabled or disabled to match.
    void setEnableUserTouch(bool enabled) override;

    engine::ui::Slider* getSlider() const { return slider_.get(); }

private:
    WeakNodeRef<engine::ui::Slider> slider_;
};

}  // namespace cc
