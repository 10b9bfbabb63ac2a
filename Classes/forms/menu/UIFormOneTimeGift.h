// orv::UIFormOneTimeGift: the form "gift_1", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormOneTimeGift : public cc::CreateSimpleT<UIFormOneTimeGift, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "gift_1";

    explicit UIFormOneTimeGift(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
