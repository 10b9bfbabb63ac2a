// cc::ParticleTreeBudget: how many particles one effect tree may allocate. Every particle slot costs
// memory in each system that has it, and a child emitter puts a whole system on every slot of its
// parent, so a record of 16,384 particles with a child of 16,384 would ask for 268 million. The
// systems of one tree (an effect group, or a system made on its own, with all their sub-systems)
// share one budget and take from it before they allocate; what does not fit is not built, with one
// log line for the tree.
//
//   auto budget = std::make_shared<cc::ParticleTreeBudget>("dead_red");
//   if (budget->take(parentSlots * childParticles, childNamePath)) { ...build the children... }
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace cc {

class ParticleTreeBudget {
public:
    // Particles one tree may hold in all: as many as one full system.
    static constexpr int64_t kMaxTreeParticles = 16384;

    explicit ParticleTreeBudget(std::string treeName, int64_t limit = kMaxTreeParticles)
        : treeName_(std::move(treeName)), limit_(limit) {}

    // A budget without limit, for parts of a tree that are built first and paid for as a whole.
    static std::shared_ptr<ParticleTreeBudget> unlimited() {
        return std::make_shared<ParticleTreeBudget>(std::string(), INT64_MAX);
    }

    // Takes the particles when they fit; otherwise takes nothing and, the first time for this tree,
    // logs one line naming what is not built.
    bool take(int64_t particles, const std::string& what);
    // Gives back what was taken since used() answered `used` (a build that failed after taking).
    void restore(int64_t used) {
        if (used >= 0 && used < used_) used_ = used;
    }

    int64_t used() const { return used_; }
    int64_t limit() const { return limit_; }
    bool hasRefused() const { return refused_; }

private:
    std::string treeName_;
    int64_t limit_;
    int64_t used_ = 0;
    bool refused_ = false;
};

}  // namespace cc
