// Reading the parameters of an editor action node from the pools of the action data manager.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "orvCore/component/effect/ActionData.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

namespace cc {

// Parameter k of a node through the lookup of its kind; a position the node lacks reads as the
// kind's default (0, 0, the zero vector, an empty text).
class ActionParams {
public:
    ActionParams(const ActionData& node, const VelmActionDataManager& pools) : node_(node), pools_(pools) {}

    size_t count() const { return node_.params.size(); }
    bool has(size_t k) const { return k < node_.params.size(); }

    int i(size_t k) const { return has(k) ? pools_.getIntDataByFindIndex(node_.params[k]) : 0; }
    float f(size_t k) const { return has(k) ? pools_.getFloatDataByFindIndex(node_.params[k]) : 0.0f; }
    engine::Vec2 v2(size_t k) const {
        return has(k) ? pools_.getVec2DataByFindIndex(node_.params[k]) : engine::Vec2{};
    }
    engine::Vec3 v3(size_t k) const {
        return has(k) ? pools_.getVec3DataByFindIndex(node_.params[k]) : engine::Vec3{};
    }
    std::string s(size_t k) const {
        return has(k) ? pools_.getStringDataByFindIndex(node_.params[k]) : std::string();
    }

private:
    const ActionData& node_;
    const VelmActionDataManager& pools_;
};

}  // namespace cc
