/*
 * Builds a slider control from an editor record: the control takes the placement and actions, and
 * an engine slider inside it takes the textures, colour and range. Without that slider init still
 * succeeds and slider_ stays empty.
 */
#include "orvCore/component/ui/UISlider.h"

#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {

bool UISlider::init(const std::string& formName, const std::string& elementName,
                    const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    setUIElementName(formName, elementName);

    engine::ui::Slider* slider = engine::ui::Slider::create();
    if (slider) {
        slider->loadBarTexture(values.getString(3));
        slider->setCascadeColorEnabled(true);
        slider->setCascadeOpacityEnabled(true);
        const uint32_t colour = values.getUInt(4);
        if (engine::Node* track = slider->barRenderer()) {
            // Exactly 0 means no track. A value such as 0x00FFFFFF goes to the other branch and
            // gets opacity 0 without being hidden.
            if (colour == 0) {
                // The slider lays its renderers out (and shows them) again on every size change:
                // a transparent track stays unseen through that.
                track->setVisible(false);
                track->setOpacity(0);
            } else {
                track->setColor(argbColor(colour));
                track->setOpacity(argbAlpha(colour));
            }
        }
        slider->loadSlidBallTextures(values.getString(5), "", "");
        slider->loadProgressBarTexture(values.getString(6));
        // The range goes in before the value, so that 150 of 200 is not measured against the
        // slider's default range.
        slider->setMaxPercent(values.getInt(8));
        slider->setPercent(values.getInt(7));
        slider->setPosition(0, 0);  // the control's origin: the rectangle's centre
        add(slider);
        slider_ = slider;
    }
    applyEditorHidden(this, formName, elementName);
    return true;
}

// The inner slider handles its own touches, so it must be switched along with the control.
void UISlider::setEnableUserTouch(bool enabled) {
    UIBase::setEnableUserTouch(enabled);
    if (engine::ui::Slider* slider = slider_.get()) slider->setEnabled(enabled);
}

}  // namespace cc
