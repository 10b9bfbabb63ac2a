// A plain control for an editor element whose control class is not in this build: a named cc::UIBase
// that follows the controls' shared conventions (z-order from block field 1, hidden when field 7 is
// 1, editor rectangle, content size and position from fields 9 to 12), so that its form builds, finds
// it by name and lays out its children.
#pragma once

#include <string>

#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

class UIBase;

UIBase* createPlainControl(const std::string& formName, const std::string& elementName,
                           const UISourceControlData& record);

}  // namespace cc
