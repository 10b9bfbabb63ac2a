// AchievementToastForm: the achievement toast "achieve_s" as the achievement system pops it. The
// system opens the form by name through the form manager and, when its class is an
// AchievementToastForm (orv::UIFormAchievements), fills it with one toast entry: a stage's
// "title_text" and its icon.
//
//   AchievementToastForm::popUp(toasts.back());
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/editorData/AnimationID.h"

namespace cc {
class UIBase;
}

class AchievementToastForm {
public:
    static constexpr const char* kFormName = "achieve_s";

    // Shows the entry.
    virtual void initWithString(const std::pair<std::string, cc::AnimationID>& entry) = 0;

    // Pops up "achieve_s" and fills it with the entry when it is a toast form; the pop-up, or null
    // when none can be built (then nothing is shown).
    static cc::UIBase* popUp(const std::pair<std::string, cc::AnimationID>& entry);

protected:
    ~AchievementToastForm() = default;
};
