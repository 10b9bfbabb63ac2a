/*
 * Runs an effect group by counting down reports from its layers. addLayer() gives a layer two
 * closures that lead to layerRemoved() and layerFinished(); these lower separate counters and fire
 * the group's callbacks at zero. addLayer() does not raise the counters, so setLayerCount() has to
 * supply the number of layers, otherwise the reports are ignored. Operations on a name path go
 * through layerOf(), which yields the layer and the remaining emitter names.
 */
#include "orvCore/component/effect/ParticleGroup.h"

#include <memory>

#include "engine/core/queue.h"
#include "engine/nodes/shape_node.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleLayer.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace cc {
namespace {

// The editor's marker of a group or layer: a square of the side, centred on the node.
void addDebugSquare(engine::Node* node, float side, engine::Color4F colour) {
    const int opacity = velmrt::ParticleSystemExtend::ParticleDebugShowOpacity;
    if (opacity <= 0) return;
    engine::ShapeNode* square = engine::ShapeNode::create();
    if (!square) return;
    // The option overwrites the alpha the caller passed: 51 gives 0.2, while 300 is capped at 255
    // and gives 1.
    colour.a = static_cast<float>(opacity > 255 ? 255 : opacity) / 255;
    square->drawSolidRect({-side / 2, -side / 2}, {side / 2, side / 2}, colour);
    node->add(square, -1);
}

}  // namespace

ParticleGroup::ParticleGroup() = default;
ParticleGroup::~ParticleGroup() = default;

bool ParticleGroup::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    addDebugSquare(this, 100, {1, 1, 1, 1});
    return true;
}

void ParticleGroup::setLayerCount(int n) {
    // A negative n counts as zero, and at zero both report methods return at once.
    aliveLayerCount_ = layerCount_ = runningLayerCount_ = n < 0 ? 0 : n;
}

void ParticleGroup::layerRemoved() {
    // Surplus reports stop here, so the ending below runs once per count. With three layers, two
    // reports only lower the count and the third goes on.
    if (aliveLayerCount_ <= 0) return;
    if (--aliveLayerCount_ > 0) return;
    // The callback may drop the last outside reference to this group's parent; keep the group for
    // the rest of this call.
    engine::Ptr<ParticleGroup> self(this);
    if (removeCallback) {
        // A copy is called because the callback may replace or clear removeCallback, which would
        // destroy the function while it runs.
        const GroupCallback call = removeCallback;
        call(this);
    }
    // Hides at once, since the group stays attached until the queue runs.
    Node::setVisible(false);
    // Detaching right here could destroy the group and its layers while a layer's own callback is
    // still on the stack.
    engine::MainQueue::shared().postFor(aliveToken(), [this] { detach(true); });
}

void ParticleGroup::layerFinished() {
    // Reports beyond the count are dropped, so the callback fires only on the step from one to
    // zero.
    if (runningLayerCount_ <= 0) return;
    if (--runningLayerCount_ == 0 && finishCallback) {
        const GroupCallback call = finishCallback;
        call(this);
    }
}

void ParticleGroup::addLayer(ParticleLayer* layer) {
    if (!layer) return;
    add(layer, layer->z());
    // The table keeps one layer per name: a later layer with the same name takes over the entry,
    // and restart() and getLayer() then reach that one.
    layers_[layer->name()] = layer;
    // The closures live in the layer, which may outlast the group if something else holds it. The
    // token expires with the group, so `this` is not used after that.
    std::weak_ptr<void> alive = aliveToken();
    layer->allRemovedCallback = [this, alive] {
        if (!alive.expired()) layerRemoved();
    };
    layer->allFinishedCallback = [this, alive] {
        if (!alive.expired()) layerFinished();
    };
}

ParticleLayer* ParticleGroup::getLayer(const std::string& name) const {
    const auto it = layers_.find(name);
    return it == layers_.end() ? nullptr : it->second.get();
}

void ParticleGroup::reset() {
    restart();
}

void ParticleGroup::restart() {
    // The old path action has to stop first, or two of them would move the node at the same time.
    stopActionsTagged(ExtendParticleDataManager::kPathActionTag);
    if (!pathName_.empty()) ExtendParticleDataManager::getInstance()->runPathToNode(pathName_, this);
    for (auto& [name, layer] : layers_)
        layer->reset();
    // Refilled after the loop, so a finish report raised while the layers reset cannot lower the
    // new run's count.
    runningLayerCount_ = layerCount_;
}

void ParticleGroup::setVisible(bool visible) {
    Node::setVisible(visible);
    if (visible) restart();
}

void ParticleGroup::setPauseEmissions(bool paused) {
    if (paused == emissionsPaused_) return;
    emissionsPaused_ = paused;
    for (auto& [name, layer] : layers_)
        layer->setPauseEmissions(paused);
}

ParticleLayer* ParticleGroup::layerOf(const std::string& namePath, std::vector<std::string>& rest) const {
    std::vector<std::string> names = Tools::split(namePath, std::string(1, kNamePathSeparator));
    // Requiring three names means rest holds at least one on success, so callers may use
    // rest.front(). A path "g\l\e\c" gives layer l and rest {e, c}.
    if (names.size() < 3 || names[0] != name()) return nullptr;
    ParticleLayer* layer = getLayer(names[1]);
    if (!layer) return nullptr;
    rest.assign(names.begin() + 2, names.end());
    return layer;
}

const std::shared_ptr<ParticleTreeBudget>& ParticleGroup::getParticleBudget() {
    // Built on the first request, with the name the group has at that moment.
    if (!particleBudget_) particleBudget_ = std::make_shared<ParticleTreeBudget>(name());
    return particleBudget_;
}

bool ParticleGroup::addParticleSystem(const std::string& namePath) {
    std::vector<std::string> rest;
    ParticleLayer* layer = layerOf(namePath, rest);
    if (!layer) return false;
    // A single remaining name is a top-level emitter, built here from its library record. A name
    // the layer already holds is refused.
    if (rest.size() == 1) {
        const ParticleEmitterEditorData* emitter =
            ExtendParticleDataManager::getInstance()->getParticleEmitterEditorData(
                Tools::split(namePath, std::string(1, kNamePathSeparator)));
        if (!emitter || layer->getSystem(emitter->name)) return false;
        ParticleEmitterEditorData::ChildTable children;
        velmrt::ParticleSystemQuadExtend* system =
            ParticleEmitterEditorData::createParticleEmitter(*emitter, children, this, true);
        if (!system) return false;
        layer->addSystem(system, emitter->zOrder);
        layer->setSystemCount(layer->getSystemCount() + 1);
        return true;
    }
    velmrt::ParticleSystemQuadExtend* system = layer->getSystem(rest.front());
    if (!system) return false;
    // For rest {e, c}, system e receives {c}. The result is true once the parent system is found;
    // the outcome of this call is not checked.
    system->addParticleSystem(std::vector<std::string>(rest.begin() + 1, rest.end()), 0);
    return true;
}

bool ParticleGroup::refreshParticleSystemBaseOptions(const std::string& namePath) {
    std::vector<std::string> rest;
    ParticleLayer* layer = layerOf(namePath, rest);
    // rest is filled only when the layer is found, so this condition also keeps front() off an
    // empty vector.
    velmrt::ParticleSystemQuadExtend* system = layer ? layer->getSystem(rest.front()) : nullptr;
    return system && system->refreshBaseOptionsFromExtendParticleData(rest, 1);
}

void ParticleGroup::setGLProgramState(engine::ShaderState* state) {
    for (auto& [name, layer] : layers_)
        layer->setGLProgramState(state);
}

bool ParticleGroup::setGLProgramState(const std::string& namePath, engine::ShaderState* state) {
    std::vector<std::string> rest;
    ParticleLayer* layer = layerOf(namePath, rest);
    velmrt::ParticleSystemQuadExtend* system = layer ? layer->getSystem(rest.front()) : nullptr;
    if (!system) return false;
    system->setGLProgramState(rest, 1, state);
    return true;
}

}  // namespace cc
