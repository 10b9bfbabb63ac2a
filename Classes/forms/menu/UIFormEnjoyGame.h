// orv::UIFormEnjoyGame: the form "enjoygame", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the menu and dialog forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormEnjoyGame : public cc::CreateSimpleT<UIFormEnjoyGame, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "enjoygame";

    explicit UIFormEnjoyGame(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
};

}  // namespace orv
