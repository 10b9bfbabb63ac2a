// orv::UIFormVersionUpdateTips: the notice "update" that a newer version of the app is available,
// opened by the map forms' entry queue. "bt3" runs the platform's rating and store flow; the dialog
// does not close itself (its layout's own buttons do).
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormVersionUpdateTips : public cc::CreateSimpleT<UIFormVersionUpdateTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "update";

    explicit UIFormVersionUpdateTips(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
