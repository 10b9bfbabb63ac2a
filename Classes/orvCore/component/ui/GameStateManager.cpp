/*
 * Maps ids to creator functions and builds a new scene on each request. setGameState takes its
 * scene from getScene, so an unknown id leaves the scene manager untouched.
 */
#include "orvCore/component/ui/GameStateManager.h"

#include <utility>

#include "engine/view/context.h"
#include "engine/view/scene.h"

namespace cc {

void GameStateManager::regiterGameState(int id, SceneCreator creator) {
    creators_[id] = std::move(creator);
}

engine::Scene* GameStateManager::getScene(int id) const {
    auto creator = creators_.find(id);
    // Calling an empty std::function would throw, so it counts as unregistered.
    if (creator == creators_.end() || !creator->second) return nullptr;
    return creator->second();
}

bool GameStateManager::setGameState(int id, bool runFirst, const SceneWrapper& wrapper) {
    engine::Scene* scene = getScene(id);
    if (!scene) return false;
    engine::SceneManager& scenes = engine::Context::get().scenes();
    // The first scene is run as built; a wrapper is ignored here.
    if (runFirst) {
        scenes.run(scene);
        return true;
    }
    if (!wrapper) {
        scenes.replace(scene);
        return true;
    }
    if (engine::Scene* wrapped = wrapper(scene)) scenes.replace(wrapped);
    return false;
}

}  // namespace cc
