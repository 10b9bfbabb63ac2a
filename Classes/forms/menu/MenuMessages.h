// Short on-form messages (an error, no network): a fresh copy of a control of the form's own editor
// data, placed at (0, 0) inside a holder node, that plays editor action 203 and then removes itself.
// Several may be on screen at once.
//
//   menu::showFormMessage("cdkey", "or8", form->findChildByName("cdkey", "or9"));
#pragma once

#include <string>

namespace cc {
class UIBase;
}

namespace menu {

inline constexpr int kMessageActionId = 203;

// The copy, or null (nothing shown) when the holder or the control's data is missing. Without an
// action 203 the copy stays where it was put.
cc::UIBase* showFormMessage(const std::string& formName, const std::string& controlName, cc::UIBase* holder);

}  // namespace menu
