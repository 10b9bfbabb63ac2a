#include "orvCore/component/ui/CommonTools.h"

#include "app/config/RemoteConfig.h"
#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/GameStateManager.h"

std::vector<std::string> CommonTools::formNameStack;

engine::Scene* CommonTools::buildScene(int id) {
    if (id == 3 && !RemoteConfig::_useSubfield) id = 6;
    return cc::GameStateManager::getInstance()->getScene(id);
}

void CommonTools::handToEngine(engine::Scene* scene) {
    engine::Context::get().scenes().replace(scene);
}
