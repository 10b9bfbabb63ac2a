// orv::UIFormUserTips: the form "user_tips", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormUserTips : public cc::CreateSimpleT<UIFormUserTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "user_tips";

    explicit UIFormUserTips(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
