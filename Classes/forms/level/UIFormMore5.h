// orv::UIFormMore5: the form "more5", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormMore5 : public cc::CreateSimpleT<UIFormMore5, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "more5";

    explicit UIFormMore5(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
