// cc::TeachManager: the tutorial runner. It plays a tutorial of "teachData.bin" step by step over the
// running screen: a full-screen cc::UITeachLayerBase on the form manager's top layer takes the
// touches and frames, and the runner passes them to the callbacks registered for the current step's
// type (framework types 0-4, game types 6-8, registered at start-up):
//
//   cc::TeachManager* teach = cc::TeachManager::getInstance();
//   teach->runTeachByIndex(0);      // the layer appears; step 0 is entered
//   teach->setTeachEnd();           // the layer goes on the next main-thread turn
//
// A step completes by posting runNextTeachData, once per step; after the last step the tutorial
// ends. Posted advances belong to the layer and step that posted them and do nothing once those are
// no longer the running ones. Only the running layer's touches and frames reach the step types (an
// ended tutorial's layer stays on screen until the next main-thread turn). A step type without
// registration claims no touch and does nothing each frame.
#pragma once

#include <functional>
#include <map>

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/tutorial/TeachSourceTypeCallBackData.h"
#include "orvCore/component/ui/tutorial/UITeachLayerBase.h"

namespace cc {

class TeachManager : public SingletonT<TeachManager> {
    friend class SingletonT<TeachManager>;

public:
    // Replaces an earlier registration of the id.
    void registerTeachSourceTypeCallBack(int sourceType, TeachSourceTypeCallBackData&& callbacks);
    bool isTeachSourceTypeRegistered(int sourceType) const { return callbacks_.count(sourceType) != 0; }

    // Starts the tutorial (nothing for an index outside the tutorials, or while one runs): the layer
    // on the top layer, step 0 entered.
    void runTeachByIndex(int teach);
    // The next step, or the end after the last one.
    void runNextTeachData();
    // Posts runNextTeachData for the running layer and step (what a completed step does); a second
    // post for the same step does nothing.
    void postNextTeachData();
    // Ends the running tutorial: the layer is forgotten at once and removed on the next main-thread
    // turn, then the end callback runs. Nothing without a layer.
    void setTeachEnd();
    // Forgets the tutorial and the layer without removing it.
    void clear();

    // Dispatch to the current step's type; nothing (false) for a layer that is not the running one.
    bool doTouchBegan(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void doTouchMoved(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void doTouchEnded(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void update(UITeachLayerBase* layer, float dt);

    // -1 when no tutorial runs.
    int getCurrentTeachIndex() const { return teach_; }
    int getCurrentStepIndex() const { return step_; }
    UITeachLayerBase* getTeachLayer() const { return layer_.get(); }
    bool isRunning() const { return teach_ >= 0; }
    void setEndCallback(std::function<void()> callback) { endCallback_ = std::move(callback); }

private:
    TeachManager() = default;
    const TeachSourceTypeCallBackData* currentCallbacks() const;
    void enterCurrentStep();
    bool isRunningLayer(const UITeachLayerBase* layer) const;

    int teach_ = -1;
    int step_ = 0;
    int advancePostedFor_ = -1;  // the step whose advance is posted, -1 when none
    std::map<int, TeachSourceTypeCallBackData> callbacks_;
    WeakNodeRef<UITeachLayerBase> layer_;
    std::function<void()> endCallback_;
};

}  // namespace cc
