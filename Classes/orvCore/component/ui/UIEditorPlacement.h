// The shared steps of the controls that stand in their editor rectangle: z-order from block field 1,
// editor rectangle (fields 9-12), content size, position at the rectangle's centre (engine
// coordinates) and home position; hidden when block field 7 is 1.
//
//   cc::placeAtEditorRect(this, formName, elementName);
#pragma once

#include <string>

namespace cc {

class UIBase;

void placeAtEditorRect(UIBase* control, const std::string& formName, const std::string& elementName);
// Hides the control when its block field 7 is 1.
void applyEditorHidden(UIBase* control, const std::string& formName, const std::string& elementName);

}  // namespace cc
