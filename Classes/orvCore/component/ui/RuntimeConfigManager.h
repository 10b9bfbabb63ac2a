// orv::RuntimeConfigManager: binds the editor data's numbers and names to the game's classes: control
// type ids to control creators, form names to form classes, tutorial step types to their callbacks
// and game-state ids to scenes. The preload scene calls the three steps once, in this order, right
// after the editor data is loaded:
//
//   auto* registry = orv::RuntimeConfigManager::getInstance();
//   registry->registerUI();            // control types 0-23, tutorial steps 0-4, the 47 forms
//   registry->registerCustomizeUI();   // tutorial steps 6-8; the game's types 4, 6 and 5
//   registry->registerScenes();        // scenes 2, 5, 4, 3 and 6
//
// The forms and scenes come from the game's class table (gameClassTable), which the app's launch
// code defines above the forms and scenes; the framework only registers what it lists. A later
// registration for the same id or name replaces the earlier one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/ui/CustomControlCreateFuncParameters.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

// The game's form classes by form name and its scenes by game-state id, each in registration order.
struct GameClassTable {
    std::vector<std::pair<std::string, cc::UIManager::UICustomControlCreateFunc>> forms;
    std::vector<std::pair<int, cc::GameStateManager::SceneCreator>> scenes;
};
// Defined by the layer that knows the forms and scenes (app/scenes/GameClassTable.cpp).
const GameClassTable& gameClassTable();

class RuntimeConfigManager : public cc::SingletonT<RuntimeConfigManager> {
    friend class cc::SingletonT<RuntimeConfigManager>;

public:
    // The form names of the game's form classes, in registration order.
    static const std::vector<std::string>& formNames();
    // The scene ids, in registration order.
    static const std::vector<int>& sceneIds();

    void registerUI();
    void registerCustomizeUI();
    void registerScenes();

    // The creator of form class T: it constructs a T from the moved parameter pack and answers null
    // when T's initialisation fails.
    template <class T>
    static cc::UIManager::UICustomControlCreateFunc formCreator() {
        return [](cc::CustomControlCreateFuncParameters&& params) -> cc::UIBase* {
            return T::create(std::move(params));
        };
    }
    // Registers form class T under the name (as both form and element name).
    template <class T>
    static void registUIFormCreate(const std::string& name) {
        cc::UIManager::getInstance()->registUICustomControlCreateFunc(name, name, formCreator<T>());
    }

private:
    RuntimeConfigManager() = default;
};

}  // namespace orv
