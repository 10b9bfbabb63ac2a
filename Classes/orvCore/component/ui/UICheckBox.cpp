/*
 * Sets up a check box from its editor record: it turns on the touch-guard test that onTouchBegan
 * makes, then leaves the rest to initCheckBox.
 */
#include "orvCore/component/ui/UICheckBox.h"

#include "orvCore/component/ui/UIControlData.h"

namespace cc {

UICheckBox::UICheckBox(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UICheckBox::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    respectTouchGuard_ = true;
    return initCheckBox(formName, elementName, record, UIControlValues(record).getInt(9) == 1);
}

}  // namespace cc
