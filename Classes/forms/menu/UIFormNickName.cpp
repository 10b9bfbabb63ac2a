/*
 * Lets the player type or draw a name and stores it only if it passes the name rule. The
 * constructor finds the controls, wires the buttons and then loads the random names. Confirming
 * copies the box's text into _candidate, which the check reads and which, once accepted, goes to
 * the player data and the settings. Confirming a valid name and leaving both switch touches off
 * before the out action runs.
 */
#include "forms/menu/UIFormNickName.h"

#include <utility>

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuMessages.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"

namespace orv {

UIFormNickName::UIFormNickName(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    initBase();
    initNames();
}

UIFormNickName::~UIFormNickName() = default;

// A missing control, or one of another type, gives null here, and that button is then simply left
// unwired.
void UIFormNickName::initBase() {
    _nameBox = dynamic_cast<cc::UIEditBox*>(findChildByName(kFormName, "tb2"));
    _randomBtn = dynamic_cast<cc::UIButton*>(findChildByName(kFormName, "bt3"));
    _exitBtn = dynamic_cast<cc::UIButton*>(findChildByName(kFormName, "bt1"));
    _confirmBtn = dynamic_cast<cc::UIButton*>(findChildByName(kFormName, "bt2"));
    menu::setEditText(_nameBox, UserManager::getInstance()->userRef->nickName);
    if (_confirmBtn) _confirmBtn->setTouchEndCallback([this](cc::UIBase*) { onConfirm(); });
    if (_exitBtn) _exitBtn->setTouchEndCallback([this](cc::UIBase*) { onExit(); });
    if (_randomBtn) _randomBtn->setTouchEndCallback([this](cc::UIBase*) { onRandomName(); });
}

void UIFormNickName::initNames() {
    _names = Tools::split(engine::Files::instance().readText(kNameFile), ";");
}

// Tests bytes, so in UTF-8 a letter outside ASCII fails, as its bytes match none of the ranges.
// "Player_1" passes, "a b" fails at the space, and 21 letters fail on length before the loop
// starts.
bool UIFormNickName::isValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    return true;
}

// Judges _candidate, not the edit box, so onConfirm has to copy the text over first.
bool UIFormNickName::checkNameInappropriate() {
    const bool acceptable = isValidName(_candidate);
    engine::log::debug("NickName = %s, Inappropriate = %d", _candidate.c_str(), acceptable ? 1 : 0);
    return acceptable;
}

void UIFormNickName::showError() {
    menu::showFormMessage(kFormName, "or5", findChildByName(kFormName, "or7"));
}

void UIFormNickName::setExitBtnDisable() {
    if (!_exitBtn) return;
    _exitBtn->setVisible(false);
    _exitBtn->setEnableUserTouch(false);
}

void UIFormNickName::onConfirm() {
    _candidate = menu::editText(_nameBox);
    if (!checkNameInappropriate()) {
        showError();
        return;
    }
    LeaderboardSystem* leaderboard = LeaderboardSystem::getInstance();
    if (!leaderboard->getFirstPopNickName()) {
        leaderboard->setFirstPopNickName();
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("HideNickNameRed", true);
    }
    // The name is in the player data and the settings before the leaderboard is told, so
    // updateNickName runs with the new name already in both.
    UserManager::getInstance()->userRef->nickName = _candidate;
    writeSetting(SettingsKeys::UserDefault_UserNickName, _candidate);
    leaderboard->updateNickName();
    setTouchEnable(false);
    runOutAction();
}

void UIFormNickName::onRandomName() {
    // An empty name list leaves the box as it is.
    if (_names.empty()) return;
    // The bound is the last index: 3 names ask for a draw from 0 to 2. The test for an empty list
    // keeps it from becoming -1.
    const int last = static_cast<int>(_names.size()) - 1;
    menu::setEditText(_nameBox, _names[static_cast<size_t>(engine::random().uniformInt(0, last))]);
}

void UIFormNickName::onExit() {
    setTouchEnable(false);
    runOutAction();
}

}  // namespace orv
