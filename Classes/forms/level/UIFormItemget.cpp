#include "forms/level/UIFormItemget.h"

#include <algorithm>
#include <climits>

#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

void UIFormItemget::initWithItem(std::vector<Goods> goods, int multiplier) {
    std::vector<std::pair<int, int>> items;
    items.reserve(goods.size());
    for (const Goods& g : goods)
        items.emplace_back(g.id, g.count);
    initWithItem(items, multiplier);
}

void UIFormItemget::initWithItem(const std::vector<std::pair<int, int>>& items, int multiplier) {
    const RDItemData* table = RunDataManager::find<RDItemData>();
    std::vector<std::pair<cc::AnimationID, int>> icons;
    icons.reserve(items.size());
    for (const auto& [id, count] : items) {
        const bool known = table && id >= 0 && static_cast<size_t>(id) < table->items.size();
        if (known)
            icons.emplace_back(table->items[static_cast<size_t>(id)].icon, count);
        else
            icons.emplace_back(cc::AnimationID(), 0);
    }
    initWithItem(icons, multiplier);
}

void UIFormItemget::initWithItem(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier) {
    cells_.clear();
    for (const auto& [icon, count] : icons) {
        const long long shown = static_cast<long long>(multiplier) * count;
        cells_.emplace_back(icon, static_cast<int>(std::clamp<long long>(shown, INT_MIN, INT_MAX)));
    }
}

void UIFormItemget::setConfirmButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* confirm = findChildByName(kFormName, "bt1"))
        confirm->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
