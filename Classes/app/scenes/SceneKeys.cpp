/*
 * Gives the scenes their common start and key handling. A scene first calls runMainForm, then
 * listenForBackKey, which wraps listenForReleasedKeys and sorts the back key from the others. The
 * scene's own callback then decides what a press does, usually through closeTopPopUpByBackKey.
 */
#include "app/scenes/SceneKeys.h"

#include <utility>

#include "devpanel/SunflowerBible.h"
#include "engine/core/events.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

void runMainForm(engine::Scene* scene, const char* formName) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    // The form manager must be attached to this scene before a form can be run on it.
    ui->initUISystem(scene);
    ui->runWithFormByName(formName, 0);
}

void listenForReleasedKeys(engine::Scene* scene, std::function<void(int keyCode)> onReleased) {
    engine::Events* events = engine::Events::current();
    // Without a scene or an event system the call quietly does nothing, and the scene gets no
    // keys.
    if (!scene || !events) return;
    engine::KeyListener* listener = engine::KeyListener::create();
    if (!listener) return;
    // Acts on release, so holding a key down does not repeat the action.
    listener->onReleased = [onReleased = std::move(onReleased)](int code, engine::Event*) {
        onReleased(code);
    };
    events->add(listener, scene);
}

void listenForBackKey(engine::Scene* scene, std::function<void()> onBack) {
    listenForReleasedKeys(scene, [onBack = std::move(onBack)](int keyCode) {
        if (keyCode == engine::kKeyBack)
            onBack();
        else
            SunflowerBible::use(keyCode, nullptr);
    });
}

void closeTopPopUpByBackKey(const std::vector<std::string>& protectedNames,
                            const std::vector<std::string>* tempForms) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (!ui->isPopUpFormExit()) return;
    cc::UIBase* top = ui->getTopPopUpForm();
    if (!top) return;
    const std::string& name = top->getFormName();
    // A null tempForms means that only the fixed list protects.
    if (containsName(protectedNames, name) || (tempForms && containsName(*tempForms, name))) return;
    // A form that switched its touch off (closing, animating) is left alone: one press closes once.
    if (!top->isTouchEnable()) return;
    top->setTouchEnable(false);
    top->runOutAction();
}

}  // namespace orv
