// cc::GameStateManager: scenes by game-state id. One process-wide instance.
//
//   cc::GameStateManager::getInstance()->regiterGameState(2, [] { return orv::CoverScene::create(); });
//   engine::Scene* cover = cc::GameStateManager::getInstance()->getScene(2);   // a new scene, or null
//
// Ids of this game: 2 cover, 3 paged main menu, 4 game, 5 loading, 6 single-map main menu.
#pragma once

#include <functional>
#include <map>

#include "orvCore/component/base/SingletonT.h"

namespace engine {
class Scene;
}

namespace cc {

class GameStateManager : public SingletonT<GameStateManager> {
    friend class SingletonT<GameStateManager>;

public:
    // A function answering a new (autoreleased) scene, or null.
    using SceneCreator = std::function<engine::Scene*()>;
    using SceneWrapper = std::function<engine::Scene*(engine::Scene*)>;

    // A second registration for the same id replaces the first.
    void regiterGameState(int id, SceneCreator creator);
    // Each call builds a new scene; null for an id without a creator or when the creator answers null.
    engine::Scene* getScene(int id) const;
    // Builds the id's scene and runs it as the first scene (runFirst) or replaces the running one with
    // it, or with what the wrapper makes of it. True for the first two ways; false when no scene was
    // built, and (as the framework has it) when the scene went through a wrapper.
    bool setGameState(int id, bool runFirst, const SceneWrapper& wrapper = nullptr);
    int getCurrentState() const { return currentState_; }
    bool hasGameState(int id) const { return creators_.count(id) != 0; }

private:
    GameStateManager() = default;

    int currentState_ = -1;
    std::map<int, SceneCreator> creators_;
};

}  // namespace cc
