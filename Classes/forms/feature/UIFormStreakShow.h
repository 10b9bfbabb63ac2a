// orv::UIFormStreakShow: "streakshow", the row of the current streak stage's reward icons shown as a
// level starts ("tb1", copies of "or4"). Its caller closes it.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormStreakShow : public cc::CreateSimpleT<UIFormStreakShow, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "streakshow";

    explicit UIFormStreakShow(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
    ~UIFormStreakShow() override = default;

    // The icons of the items (an id outside the item table shows no animation).
    void initWithIconById(const std::vector<int>& itemIds);
    void initWithIcon(const std::vector<cc::AnimationID>& icons);
};

}  // namespace orv
