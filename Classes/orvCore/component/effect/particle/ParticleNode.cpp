/*
 * Ties a particle node to its group by a bare pointer paired with the group's alive token, so
 * asking for a destroyed group gives null, not a dangling pointer.
 */
#include "orvCore/component/effect/particle/ParticleNode.h"

#include "engine/core/node.h"
#include "orvCore/component/effect/ParticleGroup.h"

namespace cc {

ParticleGroup* ParticleNode::getOwnerGroup() const {
    return ownerAlive_.expired() ? nullptr : ownerGroup_;
}

void ParticleNode::setOwnerGroup(ParticleGroup* group) {
    ownerGroup_ = group;
    ownerAlive_ = group ? group->aliveToken() : std::weak_ptr<void>();
}

ParticleNode* asParticleNode(engine::Node* node) {
    return dynamic_cast<ParticleNode*>(node);
}

}  // namespace cc
