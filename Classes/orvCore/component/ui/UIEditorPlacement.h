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
// For placement modes 1-3 (block field 6) the editor rectangle (fields 9-12) scaled by the layout
// ratios, each side truncated, becomes the control's editor rectangle; modes 2 and 3 also take its
// size as the content size. Answers the mode, or 0 when it lies outside 1..3 (nothing changes).
int applyLayoutScaledRect(UIBase* control);

}  // namespace cc
