// cc::ParticleGroup: the node of one effect group (a tree of particle layers) made by name through
// cc::ExtendParticleDataManager::createParticleGroupByName.
//
// The group keeps its layer counts and ends itself: when its last layer has lost its last particle
// system it calls `removeCallback` with itself, hides, and leaves its parent at the next run of the
// main-thread queue (the posted removal holds only a weak reference, so it never touches a destroyed
// group). When every layer has finished emitting it calls `finishCallback`. The layers report to it
// through layerRemoved() and layerFinished(); a group with no layers never ends by itself.
//
//   cc::ParticleGroup* group =
//   cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("dead_red"); if (group) {
//       group->removeCallback = [](cc::ParticleGroup*) { ... };   // the last particle has ended
//       bubble->add(group, 10);
//   }
#pragma once

#include <functional>

#include "engine/core/node.h"

namespace cc {

class ParticleGroup : public engine::Node {
public:
    using GroupCallback = std::function<void(ParticleGroup* group)>;

    static ParticleGroup* create();
    bool init() override;

    // Called once, when the last layer has lost its last system, before the group removes itself.
    GroupCallback removeCallback;
    // Called when every layer has finished emitting.
    GroupCallback finishCallback;

    // Alive, total and running layers all become n.
    void setLayerCount(int n);
    int getLayerCount() const { return layerCount_; }
    int getAliveLayerCount() const { return aliveLayerCount_; }
    int getRunningLayerCount() const { return runningLayerCount_; }

    // A layer has lost its last system.
    void layerRemoved();
    // A layer has finished emitting.
    void layerFinished();
    // The running count is full again (the alive count stays), so the finish callback can fire again.
    void resetRunningLayers() { runningLayerCount_ = layerCount_; }
    // Starts the effect again from its beginning: every playable child (emitter) restarts and the
    // running count is full again. The effect library's groups extend it for their layers.
    virtual void reset();

private:
    int aliveLayerCount_ = 0;
    int layerCount_ = 0;
    int runningLayerCount_ = 0;
};

}  // namespace cc
