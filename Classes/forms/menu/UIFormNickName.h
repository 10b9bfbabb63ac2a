// orv::UIFormNickName: the nick-name dialog "edit_name". The player types a name into "tb2" or draws
// a random one from "name.txt" with "bt3"; "bt2" confirms: a name of 1 to 20 ASCII letters, digits
// or "_" is stored in the player data, handed to the leaderboard client and, the first time, hides
// the nick-name red dots ("HideNickNameRed"); any other name shows the error message "or5" in "or7"
// and keeps the dialog open. "bt1" leaves without storing anything.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace cc {
class UIButton;
class UIEditBox;
}  // namespace cc

namespace orv {

class UIFormNickName : public cc::CreateSimpleT<UIFormNickName, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "edit_name";
    static constexpr const char* kNameFile = "name.txt";
    static constexpr size_t kMaxNameLength = 20;

    explicit UIFormNickName(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormNickName() override;

    void initBase();
    void initNames();
    // True when the candidate name is acceptable.
    bool checkNameInappropriate();
    void showError();
    // Leaves confirming a valid name as the only way out.
    void setExitBtnDisable();

    // The name rule: the whole text is 1 to 20 characters, each an ASCII letter, digit or "_".
    static bool isValidName(const std::string& name);

    const std::vector<std::string>& getRandomNames() const { return _names; }

private:
    void onConfirm();
    void onRandomName();
    void onExit();

    cc::UIEditBox* _nameBox = nullptr;
    cc::UIButton* _randomBtn = nullptr;
    cc::UIButton* _exitBtn = nullptr;
    cc::UIButton* _confirmBtn = nullptr;
    std::string _candidate;
    std::vector<std::string> _names;
};

}  // namespace orv
