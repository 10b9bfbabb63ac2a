/*
 * Applies the editor's block data to a control. One step takes z-order, size, position and home
 * position from the block in a single pass, another only hides and never shows, and the last
 * rescales the rectangle by the layout ratios without moving the control. They keep no state of
 * their own: they read through the UIManager singleton, and a null control is ignored.
 */
#include "orvCore/component/ui/UIEditorPlacement.h"

#include <cmath>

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
    // Editor rectangles count y downwards, positions count it upwards, so the centre is flipped:
    // with a design height of 640, a rectangle at y 100 and 40 high has midY 120 and stands at y
    // 520.
    control->setPosition({rect.midX(), designHeight - rect.midY()});
    control->setHomePosition(control->position());
}

void applyEditorHidden(UIBase* control, const std::string& formName, const std::string& elementName) {
    if (control &&
        UIManager::getInstance()->getBlockDataByType(formName, elementName, UILayoutData::FDT_HIDDEN) == 1)
        control->setVisible(false);
}

int applyLayoutScaledRect(UIBase* control) {
    if (!control) return 0;
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) {
        return ui->getBlockDataByType(control->getFormIndex(), control->getElementIndex(), f);
    };
    const int mode = field(UILayoutData::FDT_PLACEMENT);
    if (mode < 1 || mode > 3) return 0;
    const float ratioX = ui->getLayoutScaleX();
    const float ratioY = ui->getLayoutScaleY();
    // Each side is truncated on its own after scaling, so 101 at a ratio of 1.5 becomes 151.
    const engine::Rect rect(std::trunc(field(UILayoutData::FDT_X) * ratioX),
                            std::trunc(field(UILayoutData::FDT_Y) * ratioY),
                            std::trunc(field(UILayoutData::FDT_WIDTH) * ratioX),
                            std::trunc(field(UILayoutData::FDT_HEIGHT) * ratioY));
    control->setEditorRect(rect);
    if (mode >= 2) control->setContentSize(rect.size);
    return mode;
}

}  // namespace cc
