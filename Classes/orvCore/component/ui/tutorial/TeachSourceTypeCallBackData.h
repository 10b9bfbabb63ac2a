// cc::TeachSourceTypeCallBackData: what a tutorial step type does, as five callbacks registered by
// step-type id with the tutorial runner:
//
//   cc::TeachSourceTypeCallBackData wait;
//   wait.sourceType = 2;
//   wait.onUpdateCallBack_ = [](cc::UITeachLayerBase* layer, int teach, int step, float dt) { ... };
//   cc::TeachManager::getInstance()->registerTeachSourceTypeCallBack(2, std::move(wait));
//
// A type sets only the callbacks it needs; the others keep their defaults (touch began claims the
// touch, everything else does nothing).
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace cc {

class UITeachLayerBase;

struct TeachSourceTypeCallBackData {
    using TouchBegan =
        std::function<bool(UITeachLayerBase*, engine::Touch*, engine::Event*, int teach, int step)>;
    using TouchPhase =
        std::function<void(UITeachLayerBase*, engine::Touch*, engine::Event*, int teach, int step)>;
    using Update = std::function<void(UITeachLayerBase*, int teach, int step, float dt)>;
    using Enter = std::function<void(UITeachLayerBase*, int teach, int step)>;

    int32_t sourceType = -1;
    TouchBegan onTouchBeganCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {
        return true;
    };
    TouchPhase onTouchMovedCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {};
    TouchPhase onTouchEndedCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {};
    Update onUpdateCallBack_ = [](UITeachLayerBase*, int, int, float) {};
    Enter onEnter_ = [](UITeachLayerBase*, int, int) {};
};

}  // namespace cc
