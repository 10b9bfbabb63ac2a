// orv::UIFormOption: the settings pop-up "option": the sound switch "bt3" (a game check box; checked
// means sound off), the app version "tb3", the nick-name red dot "or5" (shown until a first nick name
// is confirmed; "HideNickNameRed" hides it), and "bt9" / "bt10", which open the maker's
// privacy-policy and terms-of-use pages. No code opens the form by name; how it closes is the
// editor layout's. It keeps no state: the sound flag lives in the player data.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormOption : public cc::CreateSimpleT<UIFormOption, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "option";

    explicit UIFormOption(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
