// orv::UIFormAchievements: the toast "achieve_s" that announces a newly reached achievement stage.
// Whoever pops it gives it one entry of the achievement system's toast list: the text "name_text"
// goes into the labels "tb1" and "tb2", the icon into the animation box "tb3". It is the
// achievement system's AchievementToastForm, so popUp (inherited from there) opens and fills it:
//
//   orv::UIFormAchievements::popUp(toasts.back());
//
// How long the toast stays and how it leaves come from its layout (enter and out actions).
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/AchievementToastForm.h"

namespace orv {

class UIFormAchievements : public cc::CreateSimpleT<UIFormAchievements, cc::UICustomBase>,
                           public AchievementToastForm {
public:
    explicit UIFormAchievements(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
    ~UIFormAchievements() override = default;

    // The text's pieces between "_" (empty pieces dropped) fill "tb1" and "tb2", as far as there are
    // pieces; the icon goes to "tb3".
    void initWithString(const std::pair<std::string, cc::AnimationID>& entry) override;
};

}  // namespace orv
