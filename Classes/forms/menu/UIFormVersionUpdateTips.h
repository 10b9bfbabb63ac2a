// orv::UIFormVersionUpdateTips: the form "update", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormVersionUpdateTips : public cc::CreateSimpleT<UIFormVersionUpdateTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "update";

    explicit UIFormVersionUpdateTips(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
