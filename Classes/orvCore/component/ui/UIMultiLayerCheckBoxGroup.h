// cc::UIMultiLayerCheckBoxGroup: control type 7, a tab group that shows one layer per check box.
// Value 3 names the boxes and value 4 their layers (elements of the same form), both "|"-separated
// in the same order; value 6 is the index shown first; value 5 is kept as a flag.
//
// Switching from layer a to layer b: a runs its out action (hidden when it has none), or is removed
// and forgotten with the remove flag; a's box is unchecked silently; b is found in the form (or built
// from the form's editor data on first use), shown with its enter action, and b's box checked.
// Tapping a box switches to its layer. The group's own enter and out actions also run the current
// layer's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICheckBoxGroup.h"

namespace cc {

class UIMultiLayerCheckBoxGroup : public CreateSimpleT<UIMultiLayerCheckBoxGroup, UICheckBoxGroup> {
public:
    UIMultiLayerCheckBoxGroup() = default;
    UIMultiLayerCheckBoxGroup(const std::string& formName, const std::string& elementName,
                              const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    void setCurrentLayer(int index);
    void setCurrentLayerByCheckBoxName(const std::string& boxName);
    int getCurrentIndex() const { return current_; }
    // The layer control of an index, once shown; null before.
    UIBase* getLayer(int index) const;
    // A layer that is left is removed (and built again when shown) instead of running its out action.
    void setRemoveLayerOnLeave(bool remove) { removeOnLeave_ = remove; }
    bool isValue5Flag() const { return value5Flag_; }

    void runEnterAction() override;
    void runOutAction() override;

protected:
    // On the turn after the group's creation, when the whole form exists: collects the boxes, wires
    // them, hides the other layers and shows the first one.
    void wireMembers() override;

private:
    UIBase* formRoot() const;
    UIBase* layerFor(int index);

    std::map<std::string, int> boxIndex_;
    std::map<int, WeakNodeRef<UICheckBox>> boxByIndex_;
    std::map<std::string, std::string> layerByBox_;
    std::map<std::string, std::string> boxByLayer_;
    std::vector<std::string> boxNames_;
    std::vector<std::string> layerNames_;
    std::map<int, WeakNodeRef<UIBase>> layers_;
    int current_ = -1;
    int firstIndex_ = 0;
    bool value5Flag_ = false;
    bool removeOnLeave_ = false;
    bool wired_ = false;
};

}  // namespace cc
