/*
 * Sets up the game's check box from its editor record; the constructor and initWith() share one
 * path, which ends in the base class's initCheckBox().
 */
#include "orvCore/component/ui/game/LocalCheckBox.h"

namespace orv {

LocalCheckBox::LocalCheckBox(const std::string& formName, const std::string& elementName,
                             const cc::UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool LocalCheckBox::initWith(const std::string& formName, const std::string& elementName,
                             const cc::UISourceControlData& record) {
    return initCheckBox(formName, elementName, record, true);
}

}  // namespace orv
