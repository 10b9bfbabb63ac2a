/*
 * Wires a consent dialog: agreeing sets a flag in the player data and closes the form, while the
 * two link buttons only open their pages.
 */
#include "forms/menu/UIFormUserTips.h"

#include <utility>

#include "forms/menu/MenuLinks.h"
#include "player/UserManager.h"

namespace orv {

UIFormUserTips::UIFormUserTips(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* agree = findChildByName(kFormName, "bt1")) {
        agree->setTouchEndCallback([this](cc::UIBase*) {
            // Recorded before the out action starts, so the consent does not depend on the
            // closing.
            UserManager::getInstance()->setFirstPopForm(FormTypeConsent, true);
            runOutAction();
        });
    }
    if (cc::UIBase* privacy = findChildByName(kFormName, "bt2"))
        privacy->setTouchEndCallback([](cc::UIBase*) { menu::openPrivacyPolicy(); });
    if (cc::UIBase* terms = findChildByName(kFormName, "bt3"))
        terms->setTouchEndCallback([](cc::UIBase*) { menu::openTermsOfUse(); });
}

}  // namespace orv
