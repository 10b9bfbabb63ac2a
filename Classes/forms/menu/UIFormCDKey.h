// orv::UIFormCDKey: the redeem-code dialog "cdkey". The player types a code into "tb2" and presses
// "bt2"; the code goes to the game server ("/api/redcode/authRedCode", request tag "submitCDK") while
// the waiting indicator "or11" shows and the back key leaves the dialog open. An accepted code's
// goods are added to the player's stock as soon as the reply is read (the server has used the code
// up by then) and shown in "item_get", whose confirm only closes it. A refused or unusable reply
// shows the message "or8", a failed request (or one that cannot be sent: no app or player id yet)
// "or10", both inside "or9". Closing the dialog drops a reply still on its way.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/Goods.h"

namespace cc {
class UIButton;
class UIEditBox;
}  // namespace cc

namespace orv {

class UIFormCDKey : public cc::CreateSimpleT<UIFormCDKey, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "cdkey";
    static constexpr const char* kRequestTag = "submitCDK";
    static constexpr const char* kRequestPath = "/api/redcode/authRedCode";
    // A body longer than this is not sent (the press shows the error message instead).
    static constexpr size_t kMaxBodyBytes = 255;

    explicit UIFormCDKey(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormCDKey() override;

    // Sends the code as typed.
    void commitBtnCallback();
    void showLoading();
    void hideLoading();
    // Reads a reply into the pending reward; false for a refused or unusable reply.
    bool praseCDCodeInfo(const std::string& body);
    // Shows the pending reward in "item_get"; its confirm closes it and empties the pending reward.
    void getAward();
    void showError();
    void showNetwork();
    void showSuccess();

    // The request body of a code: "&appid=..&uid=..&redcode=..", every value form-encoded.
    static std::string requestBody(const std::string& code);

    const std::vector<Goods>& getPendingReward() const { return _pendingReward; }
    bool isWaiting() const { return _waiting; }

private:
    void onReply(bool succeeded, const std::string& body);
    void showMessage(const char* control);

    cc::UIButton* _submitBtn = nullptr;
    cc::UIEditBox* _codeBox = nullptr;
    cc::UIBase* _messageHolder = nullptr;
    cc::UIBase* _loading = nullptr;
    std::vector<Goods> _pendingReward;
    bool _waiting = false;
};

}  // namespace orv
