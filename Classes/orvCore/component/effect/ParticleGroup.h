// cc::ParticleGroup: the node of one effect group of the effect library, a tree of particle layers,
// each holding one extended particle system per emitter. Made by name through
// cc::ExtendParticleDataManager::createParticleGroupByName.
//
// The group keeps its layer counts and ends itself: when its last layer has lost its last particle
// system it calls `removeCallback` with itself, hides, and leaves its parent at the next run of the
// main-thread queue (the posted removal holds only a weak reference, so it never touches a destroyed
// group). When every layer has finished emitting it calls `finishCallback`. The layers report to it
// through layerRemoved() and layerFinished(); a group with no layers never ends by itself, and
// neither does one whose systems loop forever or do not remove themselves.
//
//   cc::ParticleGroup* group =
//       cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("dead_red");
//   if (group) {
//       group->removeCallback = [](cc::ParticleGroup*) { ... };   // the last particle has ended
//       bubble->add(group, 10);
//   }
//
// Showing a group (setVisible(true)) restarts it; hiding it only hides it. All its systems share one
// cc::ParticleTreeBudget: what would take the tree past its particle limit is not built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/effect/particle/ParticleNode.h"
#include "orvCore/component/effect/particle/ParticleTreeBudget.h"

namespace engine {
class ShaderState;
}

namespace velmrt {
class ParticleSystemQuadExtend;
}

namespace cc {

class ParticleLayer;

class ParticleGroup : public CreateT<ParticleGroup, engine::Node>, public ParticleNode {
public:
    using GroupCallback = std::function<void(ParticleGroup* group)>;

    ParticleGroup();
    ~ParticleGroup() override;
    bool init() override;
    engine::Node* asNode() override { return this; }

    // Called once, when the last layer has lost its last system, before the group removes itself.
    GroupCallback removeCallback;
    // Called when every layer has finished emitting (again after each reset).
    GroupCallback finishCallback;

    // The group's motion path, remembered at creation.
    const std::string& getPathName() const { return pathName_; }
    void setPathName(const std::string& name) { pathName_ = name; }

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

    // Adds a built layer as a child and enters it in the layer table, wired to this group's counts.
    void addLayer(ParticleLayer* layer);
    ParticleLayer* getLayer(const std::string& name) const;
    const std::map<std::string, engine::Ptr<ParticleLayer>>& getLayers() const { return layers_; }

    // Restarts the whole effect: the motion path from a new start, every layer, the running count.
    virtual void reset();
    // Visible restarts the effect; invisible only hides it.
    void setVisible(bool visible) override;
    // True while the group has layers and at least one has not finished.
    bool hasRunningLayers() const { return layerCount_ > 0 && runningLayerCount_ > 0; }

    // What the group's systems and their sub-systems may allocate, shared by all of them.
    const std::shared_ptr<ParticleTreeBudget>& getParticleBudget();

    // --- Editor operations (no caller in the game) ---
    // Pauses or resumes every system of every layer, only on a change.
    void setPauseEmissions(bool paused);
    bool isEmissionsPaused() const { return emissionsPaused_; }
    // Builds the system (or sub-system) of an emitter name path "group\layer\emitter[\child...]"
    // that the library now holds; false when its layer or parent system is missing.
    bool addParticleSystem(const std::string& namePath);
    // Re-reads the record of the system or sub-system at the name path.
    bool refreshParticleSystemBaseOptions(const std::string& namePath);
    // The shader state of every system of every layer, or of the one at the name path.
    void setGLProgramState(engine::ShaderState* state);
    bool setGLProgramState(const std::string& namePath, engine::ShaderState* state);

private:
    void restart();
    // (layer, names below the top-level emitter) of a name path; null when it is not in this group.
    ParticleLayer* layerOf(const std::string& namePath, std::vector<std::string>& rest) const;

    std::string pathName_;
    int aliveLayerCount_ = 0;
    int layerCount_ = 0;
    int runningLayerCount_ = 0;
    std::map<std::string, engine::Ptr<ParticleLayer>> layers_;
    bool emissionsPaused_ = false;
    std::shared_ptr<ParticleTreeBudget> particleBudget_;
};

}  // namespace cc
