// The row of reward icons that the win-streak warning and the streak show lay out: one copy of an
// icon template (with its animation box "tb3") per icon, 130 apart and centred on the holder.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/editorData/AnimationID.h"

namespace cc {
class UIBase;
}

namespace orv::feature {

constexpr float kStreakIconSpacing = 130.0f;

// The x of icon i of n: -65 (n - 1) + 130 i.
float streakIconX(int i, int n);
// Adds one copy of formName/templateName per icon to `holder`; a copy that cannot be built is left
// out. Nothing without a holder.
void layStreakIcons(cc::UIBase* holder, const std::string& formName, const std::string& templateName,
                    const std::vector<cc::AnimationID>& icons);

}  // namespace orv::feature
