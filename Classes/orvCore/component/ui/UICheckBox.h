// cc::UICheckBox: the framework's check box, control type 5 (the game replaces that type with
// orv::LocalCheckBox; this class still takes part in the framework's groups). Faces, states and
// the tap rule are cc::UICheckBoxBase's; value 9 = 1 makes its touch listener swallow, and it
// also holds back while the form manager's touch guard is up, as buttons do.
#pragma once

#include <string>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICheckBoxBase.h"

namespace cc {

class UICheckBox : public CreateSimpleT<UICheckBox, UICheckBoxBase> {
public:
    UICheckBox() = default;
    UICheckBox(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
};

}  // namespace cc
