/*
 * Holds the particle systems of one layer and tells the layer's owner when they have all finished
 * or all been removed. addSystem hooks callbacks into a system, and these lead back to
 * systemFinished and systemRemoved, which count down and pass the last event on. The counts do not
 * follow addSystem: setSystemCount has to be called after the systems are added, and a count of 0
 * ignores reports.
 */
#include "orvCore/component/effect/particle/ParticleLayer.h"

#include <memory>

#include "engine/nodes/shape_node.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace cc {

ParticleLayer::ParticleLayer(const std::string& name, const std::string& namePath) : namePath_(namePath) {
    setName(name);
}

ParticleLayer::~ParticleLayer() = default;

bool ParticleLayer::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // At 0 or below no square is made. Otherwise the value is scaled from 255 to 1, so 50 gives an
    // alpha of about 0.2, and larger values than 255 stop at 1.
    const int opacity = velmrt::ParticleSystemExtend::ParticleDebugShowOpacity;
    if (opacity > 0) {
        if (engine::ShapeNode* square = engine::ShapeNode::create()) {
            square->drawSolidRect({-30, -30}, {30, 30},
                                  {0, 1, 0, static_cast<float>(opacity > 255 ? 255 : opacity) / 255});
            add(square, -1);
        }
    }
    return true;
}

void ParticleLayer::addSystem(System* system, int zOrder) {
    if (!system) return;
    const std::string name = system->name();
    add(system, zOrder);
    systems_[name] = system;
    // The callbacks hold a bare `this`, and a system may outlive the layer if something else keeps
    // it. The weak token lets them do nothing once the layer is gone.
    std::weak_ptr<void> alive = aliveToken();
    system->removeCallback = [this, alive, name] {
        if (!alive.expired()) systemRemoved(name);
    };
    system->finishCallback = [this, alive] {
        if (!alive.expired()) systemFinished();
    };
}

void ParticleLayer::setSystemCount(int n) {
    aliveSystemCount_ = systemCount_ = runningSystemCount_ = n < 0 ? 0 : n;
}

ParticleLayer::System* ParticleLayer::getSystem(const std::string& name) const {
    const auto it = systems_.find(name);
    return it == systems_.end() ? nullptr : it->second.get();
}

void ParticleLayer::systemRemoved(const std::string& name) {
    if (aliveSystemCount_ <= 0) return;
    --aliveSystemCount_;
    // Drops the table's reference to the system. `name` may live in the callback that this system
    // owns, so it must not be read after this line.
    systems_.erase(name);
    if (aliveSystemCount_ == 0 && allRemovedCallback) {
        // Called through a copy, because the handler may replace the member or destroy the layer
        // while it runs.
        const std::function<void()> call = allRemovedCallback;
        call();
    }
}

void ParticleLayer::systemFinished() {
    if (runningSystemCount_ <= 0) return;
    if (--runningSystemCount_ == 0 && allFinishedCallback) {
        const std::function<void()> call = allFinishedCallback;
        call();
    }
}

void ParticleLayer::reset() {
    // The old path action is stopped first, or it would go on moving the layer along with the new
    // one.
    stopActionsTagged(ExtendParticleDataManager::kPathActionTag);
    if (!pathName_.empty()) ExtendParticleDataManager::getInstance()->runPathToNode(pathName_, this);
    for (auto& [name, system] : systems_)
        system->resetSystem();
    runningSystemCount_ = systemCount_;
}

void ParticleLayer::setPauseEmissions(bool paused) {
    for (auto& [name, system] : systems_) {
        if (paused) {
            system->pauseEmissions();
        } else {
            system->resumeEmissions();
        }
    }
}

void ParticleLayer::setGLProgramState(engine::ShaderState* state) {
    for (auto& [name, system] : systems_)
        system->setGLProgramState(state);
}

}  // namespace cc
