// orv::UIFormAdd10Balls: the form "+10balls", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAdd10Balls : public cc::CreateSimpleT<UIFormAdd10Balls, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "+10balls";

    explicit UIFormAdd10Balls(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
