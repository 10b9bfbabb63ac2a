// orv::UIFormNickName: the form "edit_name", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormNickName : public cc::CreateSimpleT<UIFormNickName, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "edit_name";

    explicit UIFormNickName(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
