/*
 * Sets up the full-screen tutorial layer and passes its touches and frames to TeachManager, which
 * picks the handling for the current step. The layer itself decides nothing about a step; it
 * offers the clipping node, the frame counters and a store of named values that steps work with.
 * Each forwarded call holds a reference to the layer until it returns.
 */
#include "orvCore/component/ui/tutorial/UITeachLayerBase.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"

namespace cc {

bool UITeachLayerBase::init() {
    if (!UIBase::init()) return false;
    setUIElementName(kElementName, kElementName);
    // The layer covers the screen from its origin (a touch block laid over it covers the same).
    setAnchorType(UIAT_BOTTOM_LEFT);
    setContentSize(GlobleConfig::getInstance()->designSize);
    engine::TouchListener* listener = engine::TouchListener::create();
    // Swallowing is the starting state; step types switch it through the layer to let chosen
    // touches reach the controls below.
    listener->setSwallow(true);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
    startUpdates();

    engine::Node* stencil = engine::Node::create();
    engine::ClipNode* clip = engine::ClipNode::create();
    if (!stencil || !clip) return false;
    add(clip);
    // Inverted, the clip hides its content where the stencil draws, so shapes added to the stencil
    // become holes in the mask.
    clip->setInverted(true);
    clip->setAlphaThreshold(kDefaultAlphaThreshold);
    clip->setStencil(stencil);
    stencil_ = stencil;
    clip_ = clip;
    return true;
}

bool UITeachLayerBase::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The runner may release the layer while handling the call; this reference keeps it alive
    // until the function returns.
    engine::Ptr<UITeachLayerBase> keep(this);
    return TeachManager::getInstance()->doTouchBegan(this, touch, event);
}

void UITeachLayerBase::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::Ptr<UITeachLayerBase> keep(this);
    TeachManager::getInstance()->doTouchMoved(this, touch, event);
}

void UITeachLayerBase::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::Ptr<UITeachLayerBase> keep(this);
    TeachManager::getInstance()->doTouchEnded(this, touch, event);
}

void UITeachLayerBase::update(float dt) {
    engine::Ptr<UITeachLayerBase> keep(this);
    // The runner goes first, so it sees the count before this frame is added. If it resets the
    // step count to 0 here, the count leaves this function at 1.
    TeachManager::getInstance()->update(this, dt);
    ++framesSinceCreation_;
    ++framesInStep_;
}

float UITeachLayerBase::getDataValueByName(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}

void UITeachLayerBase::setDataValueByName(const std::string& name, float value) {
    values_[name] = value;
}

// An unknown name is left out rather than created, so getDataValueByName goes on returning 0 for
// it.
void UITeachLayerBase::changeDataValueByName(const std::string& name, float delta) {
    auto it = values_.find(name);
    if (it != values_.end()) it->second += delta;
}

}  // namespace cc
