// cc::UIClipBox: control type 20, a box that clips its child controls to a stencil picture (or to
// where the picture is not, inverted), over an optional colour layer of the box's size.
//
// Values (type 20 records): 0 alpha threshold of the stencil, 1 colour ARGB of the layer inside the
// clip (0 none), 2 enter action, 3 out action, 4 stencil image, 5 inverted (1).
//
// Once the form's children exist, each child control moves into the clipping node on the next
// main-thread turn (kept alive across the move) and plays its enter action again.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/nodes/clip_node.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace engine {
class ColorLayer;
}

namespace cc {

class UIClipBox : public CreateSimpleT<UIClipBox, UIBase> {
public:
    UIClipBox() = default;
    UIClipBox(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    void onChildCreateComplete() override;

    engine::ClipNode* getClippingNode() const { return clip_.get(); }
    engine::ColorLayer* getColorLayer() const { return layer_.get(); }
    engine::Sprite* getStencil() const { return stencil_.get(); }
    bool isInverted() const { return inverted_; }

private:
    bool inverted_ = false;
    uint32_t backgroundColour_ = 0;
    WeakNodeRef<engine::ClipNode> clip_;
    WeakNodeRef<engine::ColorLayer> layer_;
    engine::Ptr<engine::Sprite> stencil_;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace cc
