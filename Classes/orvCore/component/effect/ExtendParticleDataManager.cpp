#include "orvCore/component/effect/ExtendParticleDataManager.h"

namespace cc {

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& groupName) const {
    if (!builder_ || groupName.empty()) return nullptr;
    return builder_(groupName);
}

}  // namespace cc
