#include "orvCore/component/effect/ParticleGroup.h"

#include <memory>

#include "engine/core/counted.h"
#include "engine/core/queue.h"
#include "engine/nodes/textured_node.h"

namespace cc {

ParticleGroup* ParticleGroup::create() {
    return engine::create<ParticleGroup>();
}

bool ParticleGroup::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void ParticleGroup::setLayerCount(int n) {
    aliveLayerCount_ = layerCount_ = runningLayerCount_ = n < 0 ? 0 : n;
}

void ParticleGroup::layerRemoved() {
    if (aliveLayerCount_ <= 0) return;
    if (--aliveLayerCount_ > 0) return;
    // The callback may drop the last outside reference to this group's parent; keep the group for
    // the rest of this call.
    engine::Ptr<ParticleGroup> self(this);
    if (removeCallback) removeCallback(this);
    setVisible(false);
    std::weak_ptr<void> alive = aliveToken();
    engine::MainQueue::shared().postFor(alive, [this] { detach(true); });
}

void ParticleGroup::reset() {
    for (engine::Node* child : children()) {
        if (auto* playable = dynamic_cast<engine::Playable*>(child)) playable->start();
    }
    resetRunningLayers();
}

void ParticleGroup::layerFinished() {
    if (runningLayerCount_ <= 0) return;
    if (--runningLayerCount_ == 0 && finishCallback) finishCallback(this);
}

}  // namespace cc
