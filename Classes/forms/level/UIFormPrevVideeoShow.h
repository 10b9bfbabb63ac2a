// orv::UIFormPrevVideeoShow: the form "ad_show", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the level-flow forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormPrevVideeoShow : public cc::CreateSimpleT<UIFormPrevVideeoShow, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "ad_show";

    explicit UIFormPrevVideeoShow(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
