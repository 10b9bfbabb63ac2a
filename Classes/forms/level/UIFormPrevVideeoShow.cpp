/*
 * Builds a row of item icons from copies of a control of another layout. initWithIconById turns
 * item ids into icons through the item table and hands them to initWithIcon, which makes, fills
 * and places one copy for each.
 */
#include "forms/level/UIFormPrevVideeoShow.h"

#include "forms/level/LevelFlowRules.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

void UIFormPrevVideeoShow::initWithIconById(const std::vector<int>& itemIds) {
    const RDItemData* table = RunDataManager::find<RDItemData>();
    std::vector<cc::AnimationID> icons;
    icons.reserve(itemIds.size());
    for (int id : itemIds) {
        // The id is the index into the table: with 5 items, 4 is known, while 5 and -1 get an
        // empty icon. The empty icon still takes its place in the row.
        const bool known = table && id >= 0 && static_cast<size_t>(id) < table->items.size();
        icons.push_back(known ? table->items[static_cast<size_t>(id)].icon : cc::AnimationID());
    }
    initWithIcon(icons);
}

void UIFormPrevVideeoShow::initWithIcon(const std::vector<cc::AnimationID>& icons) {
    cc::UIBase* row = levelsteps::child(this, "tb1");
    if (!row) return;
    cc::UIManager* ui = cc::UIManager::getInstance();
    const int count = static_cast<int>(icons.size());
    for (int i = 0; i < count; ++i) {
        cc::UIBase* copy = ui->createUIControlByName("streakshow", "or4", true);
        // Places are computed from the index and the full count, so a copy that could not be made
        // leaves a gap and the others keep their places.
        if (!copy) continue;
        if (auto* icon = dynamic_cast<cc::UIAniBox*>(copy->findChildByName("streakshow", "tb3")))
            icon->setAnimationID(icons[static_cast<size_t>(i)]);
        row->addChild(copy);
        copy->setPosition(levelflow::itemRowPlace(i, count));
    }
}

}  // namespace orv
