// Small lookups the feature forms share: typed elements by editor name, shown/hidden switches that
// skip missing elements, the item table's icons and the current time-limited mission.
//
//   if (auto* label = orv::feature::find<cc::UILabelBase>(cell, "achieve", "tb8")) label->setString(...);
//   orv::feature::show(form->findChildByName("rank", "or4"), level == 4);
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UIBase.h"

namespace orv {
struct ItemData;
struct TMission;
}  // namespace orv

namespace orv::feature {

// The element of that editor name below `root` (root included) as a T, or null.
template <class T = cc::UIBase>
T* find(cc::UIBase* root, const std::string& formName, const std::string& elementName) {
    return root ? dynamic_cast<T*>(root->findChildByName(formName, elementName)) : nullptr;
}

// Sets the visibility of an element that may be missing.
inline void show(engine::Node* element, bool visible) {
    if (element) element->setVisible(visible);
}

// The row of the item table for an item id, or null when the table or the row is missing.
const ItemData* itemRow(int itemId);
// The icons of the items, in order; an id without a row gives no animation.
std::vector<cc::AnimationID> itemIcons(const std::vector<int>& itemIds);
// The time-limited mission's row: MissionSystem's index in the list its selector names, or null when
// the index lies outside that list.
const TMission* timeLimitRecord();

}  // namespace orv::feature
