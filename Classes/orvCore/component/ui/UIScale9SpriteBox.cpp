/*
 * Builds a panel from a layout record: an optional colour backdrop, a nine-slice picture, a touch
 * listener for the tap and modal modes, and an optional dissolve shader on the picture. init
 * creates the parts, and placeContent centres picture and backdrop on the touch rectangle. It runs
 * again whenever the anchor changes or the form-ready step moves or resizes the box. Picture and
 * backdrop are held weakly and may be absent, whereas the shader state is owned here, so it can be
 * handed out later.
 */
#include "orvCore/component/ui/UIScale9SpriteBox.h"

#include "engine/media/texture_store.h"
#include "engine/services/files.h"
#include "engine/view/scene.h"
#include "orvCore/component/effect/ShaderManager.h"
#include "orvCore/component/ui/TapOrModalTouch.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool UIScale9SpriteBox::init(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);

    const uint32_t colour = values.getUInt(7);
    if (colour != 0) {
        if (engine::ColorLayer* backdrop = engine::ColorLayer::create(argbColor4B(colour), 4, 4)) {
            // The centred anchor counts only once the layer stops ignoring it; the scale then
            // spreads the layer evenly around its position. At 4 x 4 and a scale of 10000 it
            // measures 40000 units a side.
            backdrop->setIgnoresAnchorForPosition(false);
            backdrop->setAnchor({0.5f, 0.5f});
            backdrop->setScale(kBackdropScale);
            backdrop->setCascadeColorEnabled(true);
            backdrop->setCascadeOpacityEnabled(true);
            add(backdrop, -1);
            backdrop_ = backdrop;
        }
    }
    touchMode_ = values.getInt(8);
    outsideActionId_ = values.getInt(9, -1);
    // Reads the touch mode and the outside action, so both must be set before.
    installTouchMode();

    // This already positions the backdrop, but the picture does not exist yet, which is why
    // placeContent is called again near the end.
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));

    const std::string& image = values.getString(2);
    if (!image.empty() && engine::Files::instance().exists(image)) {
        if (engine::NineSlice* sprite = engine::NineSlice::create(image)) {
            sprite->setInsetLeft(values.getFloat(3));
            sprite->setInsetRight(values.getFloat(4));
            sprite->setInsetTop(values.getFloat(5));
            sprite->setInsetBottom(values.getFloat(6));
            sprite->setPreferredSize(contentSize());
            sprite->setCascadeColorEnabled(true);
            sprite->setCascadeOpacityEnabled(true);
            add(sprite);
            sprite_ = sprite;
        }
    }
    // Needs a picture to draw on: without one, no shader state is made and getBaseGLProgramState
    // gives null.
    if (blockField(formName, elementName, UILayoutData::FDT_DISSOLVE) == 1 && sprite_) {
        programState_ =
            velmrt::ShaderManager::getInstance()->getOrCreateWithGLProgram(kDissolveShader, false);
        if (programState_) {
            engine::Texture* map = engine::TextureStore::current().load(kDissolveTexture);
            // A map that cannot be loaded is bound as texture 0 and the set-up carries on. The map
            // uses texture unit 1, and the threshold starts at 0.
            programState_->setUniform("_DissolveMap", engine::TextureUnit{map ? map->id() : 0u, 1});
            programState_->setUniform("_DissolveThreshold", 0.0f);
            programState_->setUniform("_Color", engine::Color4F{0, 0, 0, 0});
            sprite_.get()->setShaderState(programState_.get());
        }
    }
    placeContent();
    applyEditorHidden(this, formName, elementName);
    return true;
}

// ---- Touch ----

void UIScale9SpriteBox::installTouchMode() {
    // Any other mode value, including an unknown one from the record, leaves the box without a
    // listener.
    if (touchMode_ != TM_TAP && touchMode_ != TM_MODAL) return;
    engine::TouchListener* listener =
        createTapOrModalListener(this, touchMode_ == TM_MODAL, outsideActionId_);
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
}

// ---- Placement ----

void UIScale9SpriteBox::placeContent() {
    // The children are placed in the box's own coordinates: a touch rectangle from (0, 0) of 200 x
    // 100 puts both at (100, 50).
    const engine::Rect& touch = getTouchRect();
    const engine::Vec2 centre{touch.midX(), touch.midY()};
    if (engine::NineSlice* sprite = sprite_.get()) sprite->setPosition(centre);
    if (engine::ColorLayer* backdrop = backdrop_.get()) backdrop->setPosition(centre);
}

// The position depends on the anchor type, so it is worked out anew, and the home position is
// changed with it to keep the two equal.
void UIScale9SpriteBox::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

void UIScale9SpriteBox::onFormReadyLogic() {
    // Mode 0 means the form-ready step has nothing to apply, so the place from init stands. Mode 1
    // only moves the box; from 2 up the picture also takes the new editor size, since it does not
    // follow the box by itself.
    const int mode = applyLayoutScaledRect(this);
    if (mode == 0) return;
    engine::NineSlice* sprite = sprite_.get();
    if (mode >= 2 && sprite) sprite->setPreferredSize(getEditorRect().size);
    // Worked out after the rectangle was applied, because the old position belongs to the old
    // rectangle.
    const engine::Vec2 position = anchorPositionInParent(this, getAnchorType());
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

engine::ShaderState* UIScale9SpriteBox::getBaseGLProgramState() {
    return programState_.get();
}

}  // namespace cc
