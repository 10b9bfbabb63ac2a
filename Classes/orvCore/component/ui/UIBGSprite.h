// cc::UIBGSprite: control type 22, a sprite that fills its rectangle with a repeating texture: the
// texture rectangle has the control's size, centred on the texture, with linear filtering, the two
// wrap modes and a border colour.
//
// Values (type 22 records): 0 enter action, 2 image file (leading spaces dropped), 3 horizontal wrap
// mode (index into {repeat, mirrored repeat, clamp to edge, clamp to border}; the same value is the
// out action id), 4 vertical wrap mode, 5 border colour ARGB. Clamp to border, which the renderer
// lacks, and indices outside the table clamp to the edge.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIBGSprite : public CreateSimpleT<UIBGSprite, UIBase> {
public:
    // The OpenGL wrap modes, by the editor's index.
    static constexpr std::array<uint32_t, 4> kWrapModes = {0x2901, 0x8370, 0x812F, 0x812D};

    UIBGSprite() = default;
    UIBGSprite(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    engine::Sprite* getSprite() const { return sprite_.get(); }
    const std::string& getImagePath() const { return imagePath_; }
    uint32_t getWrapS() const { return wrapS_; }
    uint32_t getWrapT() const { return wrapT_; }
    // The border colour, channels 0..1.
    engine::Color4F getBorderColor() const { return borderColor_; }

private:
    engine::Color4F borderColor_{0, 0, 0, 0};
    std::string imagePath_;
    uint32_t wrapS_ = kWrapModes[0];
    uint32_t wrapT_ = kWrapModes[0];
    WeakNodeRef<engine::Sprite> sprite_;
};

}  // namespace cc
