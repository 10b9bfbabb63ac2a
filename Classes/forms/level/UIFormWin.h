// orv::UIFormWin: the form "win", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormWin : public cc::CreateSimpleT<UIFormWin, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "win";

    explicit UIFormWin(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
