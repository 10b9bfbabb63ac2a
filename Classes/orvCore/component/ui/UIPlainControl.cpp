/*
 * Makes a bare UIBase and gives it its name, z-order, visibility and place from the form's block
 * data alone, ignoring the element's record; the result is null when creation fails.
 */
#include "orvCore/component/ui/UIPlainControl.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

UIBase* createPlainControl(const std::string& formName, const std::string& elementName,
                           const UISourceControlData&) {
    UIBase* control = UIBase::create();
    if (!control) return nullptr;
    control->setUIElementName(formName, elementName);
    const UIManager* ui = UIManager::getInstance();
    control->setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    if (ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_HIDDEN) == 1)
        control->setVisible(false);
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    control->setEditorRect(rect);
    control->setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // The editor's y runs down and the engine's up, hence the subtraction. The home position is
    // read back from this one, so it must be set afterwards.
    control->setPosition({rect.midX(), designHeight - rect.midY()});
    control->setHomePosition(control->position());
    return control;
}

}  // namespace cc
