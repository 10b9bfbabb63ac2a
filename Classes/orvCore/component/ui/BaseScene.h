// cc::BaseScene: the base of every scene of the game. Its initialisation resets the form manager's
// per-scene state (main forms, pop-ups, unnamed refresh callbacks; named broadcasts stay) and the
// framework camera before the scene builds its main form:
//
//   class CoverScene : public cc::CreateT<CoverScene, cc::BaseScene> {
//   public:
//       bool init() override {
//           if (!cc::BaseScene::init()) return false;
//           cc::UIManager::getInstance()->initUISystem(this);
//           cc::UIManager::getInstance()->runWithFormByName("cover", 0);
//           return true;
//       }
//   };
#pragma once

#include "engine/view/scene.h"

namespace cc {

class BaseScene : public engine::Scene {
public:
    BaseScene() = default;
    // Sizes the scene, resets the form manager's per-scene state and the camera; answers true.
    bool init() override;
};

}  // namespace cc
