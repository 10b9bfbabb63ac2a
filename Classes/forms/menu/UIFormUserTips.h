// orv::UIFormUserTips: the first-run consent dialog "user_tips". "bt1" records the consent (the
// player data's first-pop-form flag of FormType 4) and closes the dialog; "bt2" and "bt3" open the
// privacy-policy and terms-of-use pages and leave it open. There is no way to decline. No code opens
// the dialog by name and nothing reads the flag.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormUserTips : public cc::CreateSimpleT<UIFormUserTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "user_tips";

    explicit UIFormUserTips(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
