/*
 * Charges particle requests against one tree's limit, each wholly or not at all, and logs only the
 * first refusal.
 */
#include "orvCore/component/effect/particle/ParticleTreeBudget.h"

#include "engine/services/log.h"

namespace cc {

bool ParticleTreeBudget::take(int64_t particles, const std::string& what) {
    if (particles <= 0) return true;
    // Comparing with what is left, not with a sum, keeps a huge request from overflowing.
    if (particles <= limit_ - used_) {
        used_ += particles;
        return true;
    }
    if (!refused_) {
        refused_ = true;
        engine::log::warn("Effect %s would hold more than %lld particles: %s and the rest are not built",
                          treeName_.c_str(), static_cast<long long>(limit_), what.c_str());
    }
    return false;
}

}  // namespace cc
