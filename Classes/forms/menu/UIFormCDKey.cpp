/*
 * Sends a typed code to the server and hands out what the reply grants. A press runs
 * commitBtnCallback, which either shows a message at once or starts the wait and the request;
 * onReply ends the wait and goes on to a message or to adding and showing the goods.
 * _pendingReward holds the goods from the reply until the pop-up is confirmed. _waiting, the
 * indicator and the name in mainSceneTempForms change together in showLoading and hideLoading.
 */
#include "forms/menu/UIFormCDKey.h"

#include <utility>

#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/log.h"
#include "forms/feature/RewardPopUp.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuMessages.h"
#include "forms/menu/MenuTempForms.h"
#include "forms/menu/RedeemReply.h"
#include "orvCore/component/service/FormEncoding.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/UserManager.h"

namespace orv {

UIFormCDKey::UIFormCDKey(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // A control that is missing or of another type gives null here; without the button the dialog
    // simply has nothing to submit with.
    _submitBtn = dynamic_cast<cc::UIButton*>(findChildByName(kFormName, "bt2"));
    _codeBox = dynamic_cast<cc::UIEditBox*>(findChildByName(kFormName, "tb2"));
    _messageHolder = findChildByName(kFormName, "or9");
    _loading = findChildByName(kFormName, "or11");
    if (_submitBtn) _submitBtn->setTouchEndCallback([this](cc::UIBase*) { commitBtnCallback(); });
    menu::setVisible(_loading, false);
    onExitDelegate += [this](cc::UIBase*) {
        Http::removeTag(kRequestTag);
        // A dialog closed while waiting takes its name off the back-key list itself: no reply
        // will come to do it.
        if (_waiting) {
            _waiting = false;
            removeFirstName(mainSceneTempForms(), kFormName);
        }
    };
}

UIFormCDKey::~UIFormCDKey() = default;

std::string UIFormCDKey::requestBody(const std::string& code) {
    return "&appid=" + encodeFormValue(SDKConfig::appid) + "&uid=" + encodeFormValue(SDKConfig::uuid) +
           "&redcode=" + encodeFormValue(code);
}

// Both refusals come before showLoading, since no reply would follow to end the wait.
void UIFormCDKey::commitBtnCallback() {
    if (!SDKConfig::hasIdentity()) {
        engine::log::debug("redeem code: no identity yet, nothing sent");
        showNetwork();
        return;
    }
    const std::string body = requestBody(menu::editText(_codeBox));
    // Measured after encoding and with the ids included, so the room for the code is smaller than
    // the limit; a byte encoded as %XX takes three.
    if (body.size() > kMaxBodyBytes) {
        engine::log::debug("redeem code: the code is too long to send");
        showError();
        return;
    }
    showLoading();
    cc::WeakNodeRef<UIFormCDKey> self(this);
    Http::send(SDKConfig::serverUrl + kRequestPath, body, kRequestTag,
               [self](engine::net::Client&, const engine::net::Reply& reply) {
                   if (UIFormCDKey* form = self.get()) form->onReply(reply.succeeded, reply.body);
               });
}

void UIFormCDKey::onReply(bool succeeded, const std::string& body) {
    // Comes first so that each outcome below ends the wait.
    hideLoading();
    if (!succeeded) {
        showNetwork();
        return;
    }
    // Goods from an earlier code may still await their confirm. With 2 pending and 3 new ones,
    // before is 2 and only entries 2 to 4 are added to the stock, while the pop-up gets all 5.
    const size_t before = _pendingReward.size();
    if (!praseCDCodeInfo(body)) {
        showError();
        return;
    }
    // The server has used the code up: its goods are the player's now, whatever happens to the
    // reward pop-up.
    UserManager::getInstance()->addItems(std::vector<Goods>(
        _pendingReward.begin() + static_cast<std::ptrdiff_t>(before), _pendingReward.end()));
    getAward();
}

void UIFormCDKey::showLoading() {
    _waiting = true;
    menu::setVisible(_loading, true);
    pushNameOnce(mainSceneTempForms(), kFormName);
}

void UIFormCDKey::hideLoading() {
    _waiting = false;
    menu::setVisible(_loading, false);
    removeFirstName(mainSceneTempForms(), kFormName);
}

bool UIFormCDKey::praseCDCodeInfo(const std::string& body) {
    return redeem::parseReply(body, &_pendingReward);
}

void UIFormCDKey::getAward() {
    cc::WeakNodeRef<UIFormCDKey> self(this);
    // The goods were added when the reply was read; the confirm only closes.
    const bool shown = feature::popUpReward(_pendingReward, 1, [self] {
                           // The pop-up may outlive the dialog, hence the weak reference.
                           if (UIFormCDKey* form = self.get()) form->_pendingReward.clear();
                       }) != nullptr;
    // A pop-up that cannot be built counts as confirmed.
    if (!shown) _pendingReward.clear();
}

void UIFormCDKey::showMessage(const char* control) {
    menu::showFormMessage(kFormName, control, _messageHolder);
}

void UIFormCDKey::showError() {
    showMessage("or8");
}

void UIFormCDKey::showNetwork() {
    showMessage("or10");
}

void UIFormCDKey::showSuccess() {
    showMessage("or6");
}

}  // namespace orv
