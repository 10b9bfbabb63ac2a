// orv::UIFormWinStreakTips: the warning "streaktips" shown before a level with a running win streak
// is abandoned. It shows the reward icons the player is about to lose in "tb2" (copies of "or7"),
// closes itself from "bt3", and leaves what its exit button "bt2" does to the caller.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormWinStreakTips : public cc::CreateSimpleT<UIFormWinStreakTips, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "streaktips";

    explicit UIFormWinStreakTips(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormWinStreakTips() override = default;

    // The touch-end callback of the exit button "bt2".
    void setExitButtonCallback(cc::UITouchCallback callback);
    // The icons of the items (an id outside the item table shows no animation).
    void initWithIconById(const std::vector<int>& itemIds);
    void initWithIcon(const std::vector<cc::AnimationID>& icons);
};

}  // namespace orv
