// orv::UIFormWinStreakTips: the form "streaktips", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the feature forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormWinStreakTips : public cc::CreateSimpleT<UIFormWinStreakTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "streaktips";

    explicit UIFormWinStreakTips(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
