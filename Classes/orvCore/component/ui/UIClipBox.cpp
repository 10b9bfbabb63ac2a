/*
 * Builds a box whose children are clipped by a stencil sprite, in two phases. Initialisation
 * places the box, then adds a clipping node that holds the optional colour layer and the stencil.
 * Once the children are complete, each direct child is queued to move from the box into that node,
 * so until the queued turn runs they are still unclipped.
 */
#include "orvCore/component/ui/UIClipBox.h"

#include "engine/core/queue.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {

UIClipBox::UIClipBox(const std::string& formName, const std::string& elementName,
                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIClipBox::initWith(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    width_ = contentSize().width;
    height_ = contentSize().height;
    // The fallback matters: a record too short for these values would otherwise read as action 0
    // instead of -1.
    setEnterActionId(values.getInt(2, -1));
    setOutActionId(values.getInt(3, -1));
    inverted_ = values.getInt(5) == 1;
    backgroundColour_ = values.getUInt(1);

    engine::ClipNode* clip = engine::ClipNode::create();
    if (!clip) return true;
    clip->setAlphaThreshold(values.getFloat(0));
    clip->setInverted(inverted_);
    add(clip);
    clip_ = clip;
    // Only the whole value 0 means no layer; 0x00FFFFFF still creates one, with alpha 0.
    if (backgroundColour_ != 0) {
        if (engine::ColorLayer* layer =
                engine::ColorLayer::create(argbColor4B(backgroundColour_), width_, height_)) {
            layer->setPosition(-width_ / 2, -height_ / 2);
            clip->add(layer);
            layer_ = layer;
        }
    }
    stencil_ = engine::Sprite::create(values.getString(4));
    if (engine::Sprite* stencil = stencil_.get()) {
        stencil->setPosition(0, 0);  // the box's centre
        clip->setStencil(stencil);
    }
    applyEditorHidden(this, formName, elementName);
    return true;
}

void UIClipBox::onChildCreateComplete() {
    UIBase::onChildCreateComplete();
    for (UIBase* child : getChildElements()) {
        if (child->parent() != this) continue;
        // The strong reference keeps the child alive through the detach below, when the box lets
        // go of it.
        engine::Ptr<UIBase> keep(child);
        WeakNodeRef<UIBase> moving(child);
        engine::MainQueue::shared().postFor(this, [this, keep, moving] {
            UIBase* control = moving.get();
            engine::ClipNode* clip = clip_.get();
            // By this turn the child may have been moved elsewhere, and then it is left where it
            // is.
            if (!control || !clip || control->parent() != this) return;
            const engine::Vec2 position = control->position();
            control->detach(false);
            clip->add(control, control->getUIZOrder());
            control->setPosition(position);
            recordElement(control);
            control->runEnterAction();
        });
    }
}

}  // namespace cc
