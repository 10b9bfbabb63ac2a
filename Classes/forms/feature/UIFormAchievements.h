// orv::UIFormAchievements: the toast "achieve_s" that announces a newly reached achievement stage.
// Whoever pops it gives it one entry of the achievement system's toast list: the text "name_text"
// goes into the labels "tb1" and "tb2", the icon into the animation box "tb3".
//
//   auto* toast = dynamic_cast<orv::UIFormAchievements*>(ui->popUpFormByName("achieve_s", false));
//   if (toast) toast->initWithString(toasts.back());
//
// How long the toast stays and how it leaves come from its layout (enter and out actions).
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAchievements : public cc::CreateSimpleT<UIFormAchievements, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "achieve_s";

    explicit UIFormAchievements(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
    ~UIFormAchievements() override = default;

    // The text's pieces between "_" (empty pieces dropped) fill "tb1" and "tb2", as far as there are
    // pieces; the icon goes to "tb3".
    void initWithString(const std::pair<std::string, cc::AnimationID>& entry);

    // Pops up "achieve_s" and fills it with the entry when it is this class; the pop-up, or null when
    // none can be built (then nothing is shown).
    static cc::UIBase* popUp(const std::pair<std::string, cc::AnimationID>& entry);
};

}  // namespace orv
