// orv::UIFormNewMainMenu: the form "top_ui", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormNewMainMenu : public cc::CreateSimpleT<UIFormNewMainMenu, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "top_ui";

    explicit UIFormNewMainMenu(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
