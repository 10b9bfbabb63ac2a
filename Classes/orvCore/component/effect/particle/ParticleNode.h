// cc::ParticleNode: what effect groups, layers and particle systems share beside their engine node:
// the editor position that motion paths start from, and the effect group the node belongs to.
//
// It is a side base next to the engine node (particle systems derive from the engine's particle
// emitter, groups and layers from the plain node), so code holding any of them as an engine node
// reaches it with dynamic_cast<cc::ParticleNode*>.
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace cc {

class ParticleGroup;

class ParticleNode {
public:
    virtual ~ParticleNode() = default;

    // The engine node this particle node is.
    virtual engine::Node* asNode() = 0;

    // The editor position with z = 0; motion paths place the node relative to it.
    engine::Vec3 basePosition;

    // The group this node belongs to (a group points to itself); null when none is set or the group
    // no longer exists.
    ParticleGroup* getOwnerGroup() const;
    void setOwnerGroup(ParticleGroup* group);

private:
    ParticleGroup* ownerGroup_ = nullptr;
    std::weak_ptr<void> ownerAlive_;
};

// The particle node of an engine node, or null.
ParticleNode* asParticleNode(engine::Node* node);

}  // namespace cc
