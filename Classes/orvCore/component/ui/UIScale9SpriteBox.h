// cc::UIScale9SpriteBox: control type 18, a stretchable panel image that doubles as a modal pop-up
// backdrop: an optional colour backdrop over the whole screen, a nine-slice picture of the control's
// size, and the animated box's touch modes (tap: touches inside; modal: every touch, and a touch
// ending outside runs an editor action, which closes the pop-up).
//
// Values (type 18 records): 0 enter action, 1 out action, 2 image file, 3-6 insets left, right, top,
// bottom, 7 backdrop colour ARGB (0 none), 8 touch mode (0 none, 1 tap, 2 modal), 9 the modal box's
// action for a touch ending outside. Block field 18 = 1 draws the picture through the dissolve
// shader (uniforms "_DissolveMap", "_DissolveThreshold", "_Color"), whose state editor actions drive;
// block field 17 the form-ready placement (1 place, 2 and 3 place and size).
//
// Touches are refused while the box is hidden, its user touch is off, its touch-layer mask is not
// admitted, or its enter or out action runs.
#pragma once

#include <string>

#include "engine/core/events.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/shader.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace engine {
class ColorLayer;
}

namespace cc {

class UIScale9SpriteBox : public CreateT<UIScale9SpriteBox, UIBase> {
public:
    enum TouchMode : int { TM_NONE = 0, TM_TAP = 1, TM_MODAL = 2 };
    static constexpr const char* kDissolveShader = "shader/dissolve.fsh";
    static constexpr const char* kDissolveTexture = "CodeUse/dissolve.png";
    static constexpr float kBackdropScale = 10000;

    UIScale9SpriteBox() = default;
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    void onFormReadyLogic() override;
    engine::ShaderState* getBaseGLProgramState() override;
    void setAnchorType(int type) override;

    engine::NineSlice* getSprite() const { return sprite_.get(); }
    engine::ColorLayer* getBackdrop() const { return backdrop_.get(); }
    int getTouchMode() const { return touchMode_; }

private:
    void installTouchMode();
    void placeContent();

    WeakNodeRef<engine::NineSlice> sprite_;
    engine::Ptr<engine::ShaderState> programState_;
    WeakNodeRef<engine::ColorLayer> backdrop_;
    int touchMode_ = TM_NONE;
    int outsideActionId_ = -1;
};

}  // namespace cc
