// Building an effect group from the library's editor records: the group, its layers in name order,
// one quad-rendered system per top-level emitter, and the emitter's descendants as per-particle
// sub-systems of that system.
#include <string>
#include <vector>

#include "orvCore/component/base/Tools.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/particle/ParticleEditorData.h"
#include "orvCore/component/effect/particle/ParticleLayer.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace cc {
namespace {

ExtendParticleDataManager* library() {
    return ExtendParticleDataManager::getInstance();
}

// Position, z-order, owner, base position and motion path of a node of the tree.
void place(ParticleNode& node, engine::Vec2 position, int zOrder, ParticleGroup* owner,
           const std::string& path) {
    engine::Node* n = node.asNode();
    n->setPosition(position);
    n->setZ(zOrder);
    node.setOwnerGroup(owner);
    // Must be set before the path runs: runPathToNode takes its start point from basePosition and
    // then overwrites the node's position with it.
    node.basePosition = {position.x, position.y, 0};
    library()->runPathToNode(path, &node);
}

}  // namespace

// Builds top down: the group is placed first, then handed to its layers as their owner. A layer
// that cannot be made is skipped and left out of the layer count, and the rest are still built.
ParticleGroup* ParticleGroupEditorData::createParticleGroup() const {
    ParticleGroup* group = ParticleGroup::create();
    if (!group) return nullptr;
    group->setName(name);
    group->setPathName(pathName);
    // The group is its own owner, so an event fired by the group's own motion path finds a group
    // through getOwnerGroup like any other node's.
    place(*group, position, zOrder, group, pathName);
    int built = 0;
    for (const auto& [layerName, layer] : layers) {
        ParticleLayer* node = ParticleLayerEditorData::createParticleLayer(layer, name, group);
        if (!node) continue;
        group->addLayer(node);
        ++built;
    }
    group->setLayerCount(built);
    return group;
}

ParticleLayer* ParticleLayerEditorData::createParticleLayer(const ParticleLayerEditorData& layer,
                                                            const std::string& groupName,
                                                            ParticleGroup* group) {
    ParticleLayer* node = ParticleLayer::create(layer.name, groupName + kNamePathSeparator + layer.name);
    if (!node) return nullptr;
    node->setPathName(layer.pathName);
    place(*node, layer.position, layer.zOrder, group, layer.pathName);
    int built = 0;
    const std::string separator(1, kNamePathSeparator);
    for (const auto& [emitterName, emitter] : layer.emitters) {
        // A fresh table for each top-level emitter, filled by the call below with the full name
        // paths of its descendants.
        ParticleEmitterEditorData::ChildTable children;
        velmrt::ParticleSystemQuadExtend* system =
            ParticleEmitterEditorData::createParticleEmitter(emitter, children, group, true);
        if (!system) continue;
        for (const auto& [childPath, childZ] : children) {
            // The names below the top-level emitter.
            if (childPath.size() <= emitter.namePath.size() + 1) continue;
            // The 1 is the separator. For the emitter "g\l\fire", the child path
            // "g\l\fire\spark\glow" leaves "spark\glow", which splits into {"spark", "glow"} for
            // addParticleSystem.
            const std::string below = childPath.substr(emitter.namePath.size() + 1);
            system->addParticleSystem(Tools::split(below, separator), 0);
        }
        node->addSystem(system, emitter.zOrder);
        ++built;
    }
    // Set once all systems are in, from the number really built. Until then the layer's counts are
    // 0, and it ignores removals and finishes reported to it.
    node->setSystemCount(built);
    return node;
}

// Does two jobs in one recursion. The top-level call makes the system; the calls below it add
// their name paths to the same flat table, from which createParticleLayer later makes the
// sub-systems.
velmrt::ParticleSystemQuadExtend* ParticleEmitterEditorData::createParticleEmitter(
    const ParticleEmitterEditorData& emitter, ChildTable& children, ParticleGroup* group, bool isTopLevel) {
    velmrt::ParticleSystemQuadExtend* system = nullptr;
    if (isTopLevel) {
        // Every system of the group draws on the group's budget, its first particle included.
        const std::shared_ptr<ParticleTreeBudget> budget = group ? group->getParticleBudget() : nullptr;
        // A refused budget gives null before anything is created, and createParticleLayer then
        // goes on with the next emitter.
        if (budget && !budget->take(1, emitter.namePath)) return nullptr;
        system = velmrt::ParticleSystemQuadExtend::create();
        if (!system) return nullptr;
        // Has to come before the record is applied below: that can grow the capacity, and a system
        // without a shared budget would then make one of its own.
        if (budget) system->shareTreeBudget(budget);
        system->setCascadeOpacityEnabled(true);
        // Placed before the record is applied, because applying it resets the system, and the
        // reset starts the record's motion path from basePosition.
        place(*system, emitter.position, emitter.zOrder, group, emitter.pathName);
        system->setName(emitter.name);
        system->initWithExtendParticalDataNamePath(emitter.namePath);
    }
    for (const auto& [childName, child] : emitter.children) {
        // emplace keeps the first entry if a name path turns up twice.
        children.emplace(child.namePath, child.zOrder);
        createParticleEmitter(child, children, group, false);
    }
    return system;
}

}  // namespace cc
