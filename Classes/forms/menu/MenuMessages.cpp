/*
 * Creates a message control from editor data, hangs it in the holder and lets its editor action
 * decide how long it lives.
 */
#include "forms/menu/MenuMessages.h"

#include "engine/core/actions/act.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"

namespace menu {

cc::UIBase* showFormMessage(const std::string& formName, const std::string& controlName, cc::UIBase* holder) {
    if (!holder) return nullptr;
    auto* message = cc::UIManager::getInstance()->createUIControlByName(formName, controlName, true);
    if (!message) return nullptr;
    holder->addChild(message);
    message->setPosition({0, 0});
    cc::UIEditorActions::runGameAction(message, kMessageActionId,
                                       [](engine::Action* action) -> engine::Action* {
                                           // The removal is chained behind the editor's action, so
                                           // the copy goes only once that has finished. A null
                                           // action is passed back as null.
                                           if (!action) return nullptr;
                                           return engine::act::sequence({action, engine::act::removeSelf()});
                                       });
    return message;
}

}  // namespace menu
