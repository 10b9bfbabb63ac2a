/*
 * Connects the pause menu's switches to the player's settings. The constructor sets each check box
 * from the current setting and then adds a handler that writes changes back, while the restart and
 * quit buttons take their callbacks from the caller. Both boxes are inverted: checked stands for
 * off, so the value is negated on reading and on writing.
 */
#include "forms/level/UIFormPause.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

UIFormPause::UIFormPause(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (auto* sound = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, "bt3"))) {
        sound->setChecked(!cc::SoundManager::getInstance()->isSoundCanPlay());
        // Added after setChecked, so setting the initial state cannot reach this handler.
        sound->changeDelegate += [](cc::UIBase* box) {
            auto* checkBox = dynamic_cast<LocalCheckBox*>(box);
            if (checkBox) UserManager::getInstance()->setSoundCanPlay(!checkBox->isChecked());
        };
    }
    if (auto* extension = dynamic_cast<LocalCheckBox*>(levelsteps::child(this, "or5"))) {
        extension->setChecked(!UserManager::getInstance()->isExtensionCordOpen);
        extension->changeDelegate += [](cc::UIBase* box) {
            auto* checkBox = dynamic_cast<LocalCheckBox*>(box);
            if (!checkBox) return;
            const bool open = !checkBox->isChecked();
            // The field and the stored setting change before the broadcast, so a listener that
            // reads either one gets the new value. Keep this order.
            UserManager::getInstance()->isExtensionCordOpen = open;
            writeSetting(SettingsKeys::UserDefault_IsExtensionCordOpen, open);
            cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefreshExtensionCord", true);
        };
    }
}

UIFormPause::~UIFormPause() = default;

void UIFormPause::setRetryButtonEndCallback(cc::UITouchCallback callback) {
    // A layout without the button drops the callback silently.
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

void UIFormPause::setExitGameButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt6")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
