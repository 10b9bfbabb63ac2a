// orv::UIFormAdd3Balls: the form "+3balls", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAdd3Balls : public cc::CreateSimpleT<UIFormAdd3Balls, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "+3balls";

    explicit UIFormAdd3Balls(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
