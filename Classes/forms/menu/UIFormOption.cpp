/*
 * Fills a settings pop-up in its constructor and connects its controls to the player data and the
 * link helpers. What it shows is read once, as the form is built; afterwards the sound box writes
 * its changes out, and a refresh call can hide the red dot.
 */
#include "forms/menu/UIFormOption.h"

#include <utility>

#include "app/sdk/SDKConfig.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuLinks.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"

namespace orv {

UIFormOption::UIFormOption(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));

    if (auto* sound = dynamic_cast<LocalCheckBox*>(findChildByName(kFormName, "bt3"))) {
        // Set before listening: the box reports its own changes only.
        sound->setChecked(!cc::SoundManager::getInstance()->isSoundCanPlay());
        // The negation mirrors the one that set the box above: a box the player has just checked
        // passes false.
        sound->changeDelegate += [](cc::UIBase* box) {
            auto* checkBox = dynamic_cast<LocalCheckBox*>(box);
            if (checkBox) UserManager::getInstance()->setSoundCanPlay(!checkBox->isChecked());
        };
    }
    menu::setLabel(findChildByName(kFormName, "tb3"), SDKConfig::version);

    // Held weakly because the refresh function keeps its own copy and may run when the dot is
    // gone.
    cc::WeakNodeRef<cc::UIBase> nickDot = findChildByName(kFormName, "or5");
    menu::setVisible(nickDot.get(), !LeaderboardSystem::getInstance()->getFirstPopNickName());
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(
        "HideNickNameRed", this, [nickDot] { menu::setVisible(nickDot.get(), false); });

    if (cc::UIBase* privacy = findChildByName(kFormName, "bt9"))
        privacy->setTouchEndCallback([](cc::UIBase*) { menu::openPrivacyPolicy(); });
    if (cc::UIBase* terms = findChildByName(kFormName, "bt10"))
        terms->setTouchEndCallback([](cc::UIBase*) { menu::openTermsOfUse(); });
}

}  // namespace orv
