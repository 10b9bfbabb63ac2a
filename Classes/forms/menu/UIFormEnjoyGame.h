// orv::UIFormEnjoyGame: the rating prompt "enjoygame", opened by the map forms' entry queue. The class
// wires nothing: the form shows its editor layout, and what its buttons do is the layout's own.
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
