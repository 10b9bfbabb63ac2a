// cc::ParticleLayer: one layer of an effect group, holding one extended particle system per top-level
// emitter (in name order). It counts its systems: when the last one has removed itself it calls
// `allRemovedCallback`, when the last one has finished `allFinishedCallback`; its group sets both.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/effect/particle/ParticleNode.h"

namespace engine {
class ShaderState;
}

namespace velmrt {
class ParticleSystemQuadExtend;
}

namespace cc {

class ParticleLayer : public CreateSimpleT<ParticleLayer, engine::Node>, public ParticleNode {
public:
    using System = velmrt::ParticleSystemQuadExtend;

    ParticleLayer(const std::string& name, const std::string& namePath);
    ~ParticleLayer() override;
    bool init() override;
    engine::Node* asNode() override { return this; }

    const std::string& getNamePath() const { return namePath_; }
    const std::string& getPathName() const { return pathName_; }
    void setPathName(const std::string& name) { pathName_ = name; }

    std::function<void()> allRemovedCallback;
    std::function<void()> allFinishedCallback;

    // Adds a built system as a child at its z-order, enters it in the system table and wires its
    // removal and finish callbacks to this layer's counts.
    void addSystem(System* system, int zOrder);
    // Alive, total and running counts all become n.
    void setSystemCount(int n);
    System* getSystem(const std::string& name) const;
    const std::map<std::string, engine::Ptr<System>>& getSystems() const { return systems_; }
    int getSystemCount() const { return systemCount_; }
    int getAliveSystemCount() const { return aliveSystemCount_; }
    int getRunningSystemCount() const { return runningSystemCount_; }

    // Restarts the motion path and every system; the running count is full again.
    void reset();
    void setPauseEmissions(bool paused);
    void setGLProgramState(engine::ShaderState* state);

    // A system removed itself / finished.
    void systemRemoved(const std::string& name);
    void systemFinished();

private:
    std::string namePath_;
    std::string pathName_;
    std::map<std::string, engine::Ptr<System>> systems_;
    int aliveSystemCount_ = 0;
    int systemCount_ = 0;
    int runningSystemCount_ = 0;
};

}  // namespace cc
