// What the scenes share: the main form's start, the key handling (a key listener bound to the scene,
// the back key's closing of the top pop-up). The menus' name lists it consults come from
// forms/menu/MenuTempForms.h.
//
//   runMainForm(this, kMainForm);
//   listenForBackKey(this, [] { closeTopPopUpByBackKey(kBackKeyProtectedForms, nullptr); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/menu/MenuTempForms.h"

namespace engine {
class Scene;
}

namespace orv {

// The form manager's layers on the scene, with the form of that name as the main form of layer 0.
void runMainForm(engine::Scene* scene, const char* formName);

// Registers a key listener on the scene (at its scene-graph priority, so it ends with the scene).
void listenForReleasedKeys(engine::Scene* scene, std::function<void(int keyCode)> onReleased);
// The same for the back key, which runs onBack; every other key goes to the developer panel's hook.
void listenForBackKey(engine::Scene* scene, std::function<void()> onBack);

// The back key over a pop-up: unless the top pop-up's form name is protected (in `protectedNames` or in
// `tempForms`), and only while the form takes touches, its touch goes off and its out action runs.
void closeTopPopUpByBackKey(const std::vector<std::string>& protectedNames,
                            const std::vector<std::string>* tempForms);

}  // namespace orv
