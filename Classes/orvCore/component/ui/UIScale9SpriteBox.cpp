#include "orvCore/component/ui/UIScale9SpriteBox.h"

#include <cmath>

#include "engine/media/texture_store.h"
#include "engine/services/files.h"
#include "engine/view/scene.h"
#include "orvCore/component/effect/ShaderManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"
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
    installTouchMode();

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
    if (blockField(formName, elementName, UILayoutData::FDT_DISSOLVE) == 1 && sprite_) {
        programState_ =
            velmrt::ShaderManager::getInstance()->getOrCreateWithGLProgram(kDissolveShader, false);
        if (programState_) {
            engine::Texture* map = engine::TextureStore::current().load(kDissolveTexture);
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

bool UIScale9SpriteBox::acceptsTouch() {
    return isShownInTree(this) && isTouchLayerAccepted() && getEnableUserTouch() &&
           !isRunningEnterOrOutAction();
}

bool UIScale9SpriteBox::touchInside(const engine::Touch* touch) const {
    return getTouchRectInWorldTransform().contains(touch->location());
}

void UIScale9SpriteBox::installTouchMode() {
    if (touchMode_ != TM_TAP && touchMode_ != TM_MODAL) return;
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!acceptsTouch()) return false;
        if (touchMode_ == TM_TAP && (opacity() == 0 || !touchInside(touch))) return false;
        engine::Ptr<UIBase> keep(this);
        if (touchEnter_) touchEnter_(this);
        return true;
    };
    listener->onEnded = [this](engine::Touch* touch, engine::Event*) {
        engine::Ptr<UIBase> keep(this);
        const bool inside = touchInside(touch);
        if (touchMode_ == TM_TAP) {
            if (inside && touchEnd_) touchEnd_(this);
            return;
        }
        if (touchEnd_) touchEnd_(this);
        if (!inside && outsideActionId_ >= 0) UIEditorActions::runGameAction(this, outsideActionId_);
    };
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
}

// ---- Placement ----

void UIScale9SpriteBox::placeContent() {
    const engine::Rect& touch = getTouchRect();
    const engine::Vec2 centre{touch.midX(), touch.midY()};
    if (engine::NineSlice* sprite = sprite_.get()) sprite->setPosition(centre);
    if (engine::ColorLayer* backdrop = backdrop_.get()) backdrop->setPosition(centre);
}

void UIScale9SpriteBox::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

void UIScale9SpriteBox::onFormReadyLogic() {
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(getFormIndex(), getElementIndex(), f); };
    const int mode = field(UILayoutData::FDT_PLACEMENT);
    if (mode < 1 || mode > 3) return;
    const float ratioX = ui->getLayoutScaleX();
    const float ratioY = ui->getLayoutScaleY();
    const engine::Rect rect(std::trunc(field(UILayoutData::FDT_X) * ratioX),
                            std::trunc(field(UILayoutData::FDT_Y) * ratioY),
                            std::trunc(field(UILayoutData::FDT_WIDTH) * ratioX),
                            std::trunc(field(UILayoutData::FDT_HEIGHT) * ratioY));
    setEditorRect(rect);
    if (mode >= 2) {
        setContentSize(rect.size);
        if (engine::NineSlice* sprite = sprite_.get()) sprite->setPreferredSize(rect.size);
    }
    const engine::Vec2 position = anchorPositionInParent(this, getAnchorType());
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

engine::ShaderState* UIScale9SpriteBox::getBaseGLProgramState() {
    return programState_.get();
}

}  // namespace cc
