// cc::UITeachLayerBase: the full-screen layer of a running tutorial, on the form manager's top
// layer. It hands its touches and frames to the tutorial runner, which passes them to the current
// step's type, and holds what the step types show:
//   - an inverted clipping node (alpha threshold 0.5 until a step sets its own) whose stencil node
//     receives the holes (tags 11 and 12); the black mask (tag 10) lies inside the clipping node;
//   - the pointer (tag 13) and the text box (tag 14), children of the layer;
//   - a node being removed has tag -1.
// Two frame counters (since creation, and in the current step), a lock that says whether the current
// touch may complete the step, and named values.
#pragma once

#include <map>
#include <string>

#include "engine/core/events.h"
#include "engine/nodes/clip_node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UITeachLayerBase : public CreateSimpleT<UITeachLayerBase, UIBase> {
public:
    static constexpr const char* kElementName = "_teach";
    static constexpr int kMaskTag = 10;
    static constexpr int kFirstHoleTag = 11;
    static constexpr int kSecondHoleTag = 12;
    static constexpr int kPointerTag = 13;
    static constexpr int kTextBoxTag = 14;
    static constexpr int kRemovedTag = -1;
    static constexpr float kDefaultAlphaThreshold = 0.5f;

    UITeachLayerBase() = default;
    bool init() override;

    // The touch handlers: forwarded to the tutorial runner.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The runner's frame callback, then both counters go up by one.
    void update(float dt) override;

    void setTouchCallBackLocked(bool locked) { touchCallBackLocked_ = locked; }
    bool isTouchCallBackLocked() const { return touchCallBackLocked_; }

    int getFramesSinceCreation() const { return framesSinceCreation_; }
    int getFramesInStep() const { return framesInStep_; }
    void resetFramesInStep() { framesInStep_ = 0; }

    engine::ClipNode* getClippingNode() const { return clip_.get(); }
    engine::Node* getStencilNode() const { return stencil_.get(); }

    // 0 when absent.
    float getDataValueByName(const std::string& name) const;
    void setDataValueByName(const std::string& name, float value);
    // Adds the delta only when the name exists.
    void changeDataValueByName(const std::string& name, float delta);

private:
    WeakNodeRef<engine::Node> stencil_;
    WeakNodeRef<engine::ClipNode> clip_;
    int framesSinceCreation_ = 0;
    int framesInStep_ = 0;
    bool touchCallBackLocked_ = false;
    std::map<std::string, float> values_;
};

}  // namespace cc
