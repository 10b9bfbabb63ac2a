// orv::UIFormShop: the form "shop", built from its editor layout by the form registry.
// A page of the paged main menu. For now it shows the layout as the editor made it; its own wiring comes with
// the menu and dialog forms.
#pragma once

#include <utility>

#include "forms/menu/CXPageDelegate.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormShop : public cc::CreateSimpleT<UIFormShop, cc::UICustomBase>, public CXPageDelegate {
public:
    static constexpr const char* kFormName = "shop";

    explicit UIFormShop(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
