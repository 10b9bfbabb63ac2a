/*
 * Runs the engine's own scene setup first and, only if that succeeds, the two singleton resets.
 */
#include "orvCore/component/ui/BaseScene.h"

#include "orvCore/component/effect/CameraManager.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool BaseScene::init() {
    if (!engine::Scene::init()) return false;
    UIManager::getInstance()->resetSceneForms();
    CameraManager::getInstance()->resetForScene();
    return true;
}

}  // namespace cc
