#include "orvCore/component/ui/BaseScene.h"

#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool BaseScene::init() {
    if (!engine::Scene::init()) return false;
    UIManager::getInstance()->resetSceneForms();
    // The camera manager's reset (its integer setting to 0, its rectangle to zero) plugs in here.
    return true;
}

}  // namespace cc
