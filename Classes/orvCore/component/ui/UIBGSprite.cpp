#include "orvCore/component/ui/UIBGSprite.h"

#include "engine/media/texture.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {
namespace {

// The renderer knows repeat, mirrored repeat and clamp to edge; clamp to border (which OpenGL ES 2.0
// lacks) and indices outside the table clamp to the edge.
uint32_t wrapMode(int index) {
    if (index < 0 || index >= static_cast<int>(UIBGSprite::kWrapModes.size()))
        return engine::gl::kClampToEdge;
    const uint32_t mode = UIBGSprite::kWrapModes[static_cast<size_t>(index)];
    const bool supported = mode == engine::gl::kRepeat || mode == engine::gl::kMirroredRepeat ||
                           mode == engine::gl::kClampToEdge;
    return supported ? mode : engine::gl::kClampToEdge;
}

}  // namespace

UIBGSprite::UIBGSprite(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIBGSprite::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    // The editor keeps the out action in the same value as the horizontal wrap mode.
    setOutActionId(values.getInt(3, -1));
    const std::string& image = values.getString(2);
    const size_t start = image.find_first_not_of(' ');
    imagePath_ = start == std::string::npos ? std::string() : image.substr(start);
    wrapS_ = wrapMode(values.getInt(3));
    wrapT_ = wrapMode(values.getInt(4));
    borderColor_ = argbColor4F(values.getUInt(5));

    if (engine::Sprite* sprite = engine::Sprite::create(imagePath_)) {
        if (engine::Texture* texture = sprite->texture()) {
            engine::TexParams params = texture->params();
            params.minFilter = params.magFilter = engine::gl::kLinear;
            params.wrapS = wrapS_;
            params.wrapT = wrapT_;
            texture->setParams(params);
            const engine::Size picture = texture->contentSize();
            const engine::Size size = contentSize();
            sprite->setTextureRect(engine::Rect((picture.width - size.width) / 2,
                                                (picture.height - size.height) / 2, size.width, size.height));
        }
        sprite->setPosition(0, 0);  // the control's centre: it fills the rectangle
        add(sprite);
        sprite_ = sprite;
    }
    applyEditorHidden(this, formName, elementName);
    return true;
}

}  // namespace cc
