// orv::UIFormStandby: the form "standby", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormStandby : public cc::CreateSimpleT<UIFormStandby, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "standby";

    explicit UIFormStandby(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
