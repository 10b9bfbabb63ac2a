// cc::ExtendParticleDataManager: effect groups by name, from the effect library.
//
// The effect library plugs in here: once it has read its file it installs a group builder, which
// makes the group of a name or answers null for a name it does not have. Without a builder there is
// no effect group at all, and every caller takes its "no group" path.
//
//   auto* effects = cc::ExtendParticleDataManager::getInstance();
//   cc::ParticleGroup* group = effects->createParticleGroupByName("dead_stone");   // may be null
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/effect/ParticleGroup.h"

namespace cc {

class ExtendParticleDataManager : public SingletonT<ExtendParticleDataManager> {
    friend class SingletonT<ExtendParticleDataManager>;

public:
    using GroupBuilder = std::function<ParticleGroup*(const std::string& groupName)>;

    // Installs (or, with an empty function, removes) the library's builder.
    void setGroupBuilder(GroupBuilder builder) { builder_ = std::move(builder); }
    bool hasGroupBuilder() const { return static_cast<bool>(builder_); }

    // A new autoreleased group with all its layers, ready to run, or null when the library has no
    // group of that name (or no library is loaded). The caller positions it and adds it to a parent.
    ParticleGroup* createParticleGroupByName(const std::string& groupName) const;

private:
    ExtendParticleDataManager() = default;

    GroupBuilder builder_;
};

}  // namespace cc
