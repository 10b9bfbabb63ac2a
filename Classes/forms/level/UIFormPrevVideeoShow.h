// orv::UIFormPrevVideeoShow: the pop-up "ad_show" that shows, as a row of icons in "tb1", the items a
// pre-level video granted. Each icon is a copy of the control "or4" of the layout "streakshow" whose
// animated box "tb3" shows the item's icon. The HUD opens it when the level is ready and grants the
// items when it has gone.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormPrevVideeoShow : public cc::CreateSimpleT<UIFormPrevVideeoShow, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "ad_show";

    explicit UIFormPrevVideeoShow(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
    ~UIFormPrevVideeoShow() override = default;

    // The icons of the items of the item table (an id outside it shows no animation).
    void initWithIconById(const std::vector<int>& itemIds);
    // One copy of "or4" per icon, centred in "tb1" 130 units apart.
    void initWithIcon(const std::vector<cc::AnimationID>& icons);
};

}  // namespace orv
