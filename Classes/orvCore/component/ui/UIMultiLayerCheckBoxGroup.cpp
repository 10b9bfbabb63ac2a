/*
 * Switches between layers of a form with a group of check boxes, one layer per box, matched by
 * position in two name lists. The record is read at construction, and wireMembers later connects
 * the boxes, hides the layers that are not chosen and selects the first one. From then on a box
 * change, a call by index and a call by box name all end in setCurrentLayer, which retires the old
 * layer and shows the new one. Layers missing from the form are built when first chosen. Boxes and
 * layers are held weakly, so lookups must expect null.
 */
#include "orvCore/component/ui/UIMultiLayerCheckBoxGroup.h"

#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

UIMultiLayerCheckBoxGroup::UIMultiLayerCheckBoxGroup(const std::string& formName,
                                                     const std::string& elementName,
                                                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIMultiLayerCheckBoxGroup::initWith(const std::string& formName, const std::string& elementName,
                                         const UISourceControlData& record) {
    UICheckBoxGroup::initWith(formName, elementName, record);
    const UIControlValues values(record);
    boxNames_ = splitMemberNames(values.getString(3));
    layerNames_ = splitMemberNames(values.getString(4));
    value5Flag_ = values.getInt(5) != 0;
    firstIndex_ = values.getInt(6);
    for (size_t i = 0; i < boxNames_.size(); ++i) {
        boxIndex_.emplace(boxNames_[i], static_cast<int>(i));
        // The lists may differ in length. With three boxes and two layers, the third box keeps its
        // index but has no layer. For a repeated name, emplace keeps the first pairing.
        if (i < layerNames_.size()) {
            layerByBox_.emplace(boxNames_[i], layerNames_[i]);
            boxByLayer_.emplace(layerNames_[i], boxNames_[i]);
        }
    }
    return true;
}

// Climbs to the top without stopping at the first match, so the outermost control with this form's
// name wins. Null if no ancestor has it.
UIBase* UIMultiLayerCheckBoxGroup::formRoot() const {
    UIBase* root = nullptr;
    for (engine::Node* node = parent(); node; node = node->parent()) {
        auto* control = dynamic_cast<UIBase*>(node);
        if (control && control->getFormName() == getFormName()) root = control;
    }
    return root;
}

void UIMultiLayerCheckBoxGroup::wireMembers() {
    if (wired_) return;
    wired_ = true;
    const std::vector<UICheckBox*> boxes = joinRadioGroup<UICheckBox>(this, boxNames_);
    for (UICheckBox* box : boxes) {
        members_.emplace_back(box);
        auto found = boxIndex_.find(box->getElementName());
        if (found == boxIndex_.end()) continue;
        // Taken from the name rather than the position among the returned boxes, so the numbering
        // follows the record.
        const int index = found->second;
        boxByIndex_[index] = box;
        // The box may outlive the group; the weak reference then turns its callback into a no-op.
        WeakNodeRef<UIMultiLayerCheckBoxGroup> self(this);
        box->changeDelegate += [self, index](UIBase*) {
            if (UIMultiLayerCheckBoxGroup* group = self.get()) group->setCurrentLayer(index);
        };
    }
    // Layers already in the form wait hidden until chosen.
    if (UIBase* root = formRoot()) {
        for (size_t i = 0; i < layerNames_.size(); ++i) {
            UIBase* layer = root->findChildByName(getFormName(), layerNames_[i]);
            if (!layer) continue;
            layers_[static_cast<int>(i)] = layer;
            if (static_cast<int>(i) != firstIndex_) layer->setVisible(false);
        }
    }
    setCurrentLayer(firstIndex_);
}

// Tries the remembered layer, then the form's children, then builds a new one. A layer destroyed
// meanwhile reads as null here and is looked up or built again.
UIBase* UIMultiLayerCheckBoxGroup::layerFor(int index) {
    if (index < 0 || index >= static_cast<int>(layerNames_.size())) return nullptr;
    if (UIBase* known = layers_[index].get()) return known;
    const std::string& name = layerNames_[index];
    UIBase* root = formRoot();
    UIBase* layer = root ? root->findChildByName(getFormName(), name) : nullptr;
    if (!layer) {
        // Built from the form's editor data on first use, beside the group.
        layer = UIManager::getInstance()->createUIControlByName<UIBase>(getFormName(), name, true);
        if (!layer) return nullptr;
        if (auto* owner = dynamic_cast<UIBase*>(parent())) {
            owner->addElement(layer);
        } else if (parent()) {
            parent()->add(layer);
        }
        // Called once the layer has been attached, so it can already reach its parent.
        layer->onFormReady();
    }
    layers_[index] = layer;
    return layer;
}

// An index outside the box list is ignored. Choosing the current index again shows the layer and
// ticks its box once more, but does not replay the enter action.
void UIMultiLayerCheckBoxGroup::setCurrentLayer(int index) {
    if (index < 0 || index >= static_cast<int>(boxNames_.size())) return;
    if (index != current_ && current_ >= 0) {
        if (UIBase* old = layers_[current_].get()) {
            if (removeOnLeave_) {
                layers_.erase(current_);
                old->removeFromParent();
            } else {
                old->runOutAction();
                // If an exit action started, the layer has to stay visible while it plays;
                // otherwise it is hidden at once.
                if (!old->isRunningEnterOrOutAction()) old->setVisible(false);
            }
        }
        // Set without the change callback, which would lead back into setCurrentLayer.
        if (UICheckBox* box = boxByIndex_[current_].get()) box->setCheckedWithoutChangeCallFunc(false);
    }
    if (UIBase* layer = layerFor(index)) {
        layer->setVisible(true);
        if (index != current_) layer->runEnterAction();
    }
    if (UICheckBox* box = boxByIndex_[index].get()) box->setCheckedWithoutChangeCallFunc(true);
    // Updated last, because the steps above compare the new index with the old one.
    current_ = index;
}

void UIMultiLayerCheckBoxGroup::setCurrentLayerByCheckBoxName(const std::string& boxName) {
    auto found = boxIndex_.find(boxName);
    if (found != boxIndex_.end()) setCurrentLayer(found->second);
}

// Only looks up, unlike layerFor: a layer that has not been found or built yet gives null.
UIBase* UIMultiLayerCheckBoxGroup::getLayer(int index) const {
    auto found = layers_.find(index);
    return found == layers_.end() ? nullptr : found->second.get();
}

void UIMultiLayerCheckBoxGroup::runEnterAction() {
    UICheckBoxGroup::runEnterAction();
    // A built layer sits beside the group and not under it, so the action is passed on explicitly.
    if (UIBase* layer = getLayer(current_)) layer->runEnterAction();
}

void UIMultiLayerCheckBoxGroup::runOutAction() {
    UICheckBoxGroup::runOutAction();
    if (UIBase* layer = getLayer(current_)) layer->runOutAction();
}

}  // namespace cc
