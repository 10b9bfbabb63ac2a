/*
 * Keeps one tutorial and one step current and passes touches and frames to the callbacks
 * registered for that step's type. Each dispatch looks the type up in TeachDataManager by teach_
 * and step_, so both must be set before a callback runs. A completed step comes back through the
 * main queue to runNextTeachData, which enters the next step or ends the tutorial. The layer is
 * held weakly, so it is fetched and tested before use.
 */
#include "orvCore/component/ui/tutorial/TeachManager.h"

#include <utility>

#include "engine/core/queue.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"

namespace cc {

void TeachManager::registerTeachSourceTypeCallBack(int sourceType, TeachSourceTypeCallBackData&& callbacks) {
    callbacks_[sourceType] = std::move(callbacks);
}

// Gives null for an unregistered type. The pointer leads into callbacks_, and registering the same
// type again overwrites the object behind it, so callers copy the function they need before
// calling it.
const TeachSourceTypeCallBackData* TeachManager::currentCallbacks() const {
    const int type = TeachDataManager::getInstance()->getTeachDataSourceTypeByIndex(teach_, step_);
    auto it = callbacks_.find(type);
    return it == callbacks_.end() ? nullptr : &it->second;
}

void TeachManager::enterCurrentStep() {
    UITeachLayerBase* layer = layer_.get();
    const TeachSourceTypeCallBackData* callbacks = currentCallbacks();
    if (!layer || !callbacks || !callbacks->onEnter_) return;
    // A copy: the callback may register types anew.
    const TeachSourceTypeCallBackData::Enter enter = callbacks->onEnter_;
    // The callback may end the tutorial or detach the layer, and layer_ alone does not keep it
    // alive.
    engine::Ptr<UITeachLayerBase> keep(layer);
    enter(layer, teach_, step_);
}

void TeachManager::runTeachByIndex(int teach) {
    if (teach >= TeachDataManager::getInstance()->getTeachDataCount() || teach < 0) return;
    // One tutorial at a time: the running one keeps the screen until it ends.
    if (isRunning()) return;
    engine::Node* top = UIManager::getInstance()->getTopLayer();
    UITeachLayerBase* layer = top ? UITeachLayerBase::create() : nullptr;
    if (!layer) return;
    // Set only once a layer exists, so a failed start leaves isRunning false. enterCurrentStep
    // reads these indexes and therefore comes last.
    teach_ = teach;
    step_ = 0;
    advancePostedFor_ = -1;
    top->add(layer);
    layer_ = layer;
    enterCurrentStep();
}

void TeachManager::runNextTeachData() {
    UIManager::getInstance()->setIgnoreScrollCheck(false);
    ++step_;
    advancePostedFor_ = -1;
    // With three steps, leaving step 2 makes step_ 3, which ends the tutorial.
    if (step_ >= TeachDataManager::getInstance()->getTeachDataCountByIndex(teach_)) {
        setTeachEnd();
        return;
    }
    if (UITeachLayerBase* layer = layer_.get()) layer->resetFramesInStep();
    enterCurrentStep();
}

void TeachManager::postNextTeachData() {
    UITeachLayerBase* layer = layer_.get();
    // A step completes once: a second completion before the advance runs (a tap and the step's own
    // timer in one frame) would skip the next step.
    if (!layer || advancePostedFor_ == step_) return;
    advancePostedFor_ = step_;
    WeakNodeRef<UITeachLayerBase> poster(layer);
    const int step = step_;
    // If runNextTeachData is called directly after a post for step 1, step_ is already 2 when the
    // task runs, and the mismatch keeps step 2 from being skipped.
    engine::MainQueue::shared().postFor(layer, [this, poster, step] {
        // A tutorial ended or started anew meanwhile does not advance.
        if (poster.get() && layer_.get() == poster.get() && step_ == step) runNextTeachData();
    });
}

void TeachManager::setTeachEnd() {
    UITeachLayerBase* layer = layer_.get();
    if (!layer) return;
    // Frees the runner at once, so a new tutorial may start before the queued task runs; the task
    // therefore remembers the old layer itself.
    teach_ = -1;
    layer_.reset();
    WeakNodeRef<UITeachLayerBase> ended(layer);
    engine::MainQueue::shared().post([this, ended] {
        if (UITeachLayerBase* gone = ended.get()) gone->removeFromParent();
        if (endCallback_) {
            // Read when the task runs, and copied because the callback may replace it through
            // setEndCallback.
            const std::function<void()> callback = endCallback_;
            callback();
        }
    });
}

void TeachManager::clear() {
    teach_ = -1;
    layer_.reset();
}

bool TeachManager::isRunningLayer(const UITeachLayerBase* layer) const {
    // layer_ is null after an end, so without the first test a null argument would match it.
    return layer && layer == layer_.get();
}

bool TeachManager::doTouchBegan(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    if (!isRunningLayer(layer)) return false;
    const TeachSourceTypeCallBackData* callbacks = currentCallbacks();
    if (!callbacks || !callbacks->onTouchBeganCallBack_) return false;
    const auto began = callbacks->onTouchBeganCallBack_;
    return began(layer, touch, event, teach_, step_);
}

void TeachManager::doTouchMoved(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    if (!isRunningLayer(layer)) return;
    const TeachSourceTypeCallBackData* callbacks = currentCallbacks();
    if (!callbacks || !callbacks->onTouchMovedCallBack_) return;
    const auto moved = callbacks->onTouchMovedCallBack_;
    moved(layer, touch, event, teach_, step_);
}

// The step current now receives the end, even when the touch began before an advance.
void TeachManager::doTouchEnded(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    if (!isRunningLayer(layer)) return;
    const TeachSourceTypeCallBackData* callbacks = currentCallbacks();
    if (!callbacks || !callbacks->onTouchEndedCallBack_) return;
    const auto ended = callbacks->onTouchEndedCallBack_;
    ended(layer, touch, event, teach_, step_);
}

void TeachManager::update(UITeachLayerBase* layer, float dt) {
    if (!isRunningLayer(layer)) return;
    const TeachSourceTypeCallBackData* callbacks = currentCallbacks();
    if (!callbacks || !callbacks->onUpdateCallBack_) return;
    const auto frame = callbacks->onUpdateCallBack_;
    frame(layer, teach_, step_, dt);
}

}  // namespace cc
