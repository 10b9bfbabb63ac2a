#include "orvCore/component/ui/UIEditorPlacement.h"

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

void placeAtEditorRect(UIBase* control, const std::string& formName, const std::string& elementName) {
    if (!control) return;
    const UIManager* ui = UIManager::getInstance();
    control->setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    control->setEditorRect(rect);
    control->setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    control->setPosition({rect.midX(), designHeight - rect.midY()});
    control->setHomePosition(control->position());
}

void applyEditorHidden(UIBase* control, const std::string& formName, const std::string& elementName) {
    if (control &&
        UIManager::getInstance()->getBlockDataByType(formName, elementName, UILayoutData::FDT_HIDDEN) == 1)
        control->setVisible(false);
}

}  // namespace cc
