/*
 * Reads the member names at creation and turns the matching children into radio members on a later
 * main-thread turn, so getMembers() is empty until wireMembers has run.
 */
#include "orvCore/component/ui/UICheckBoxGroup.h"

#include "engine/core/queue.h"
#include "orvCore/component/ui/UIControlData.h"

namespace cc {

UICheckBoxGroup::UICheckBoxGroup(const std::string& formName, const std::string& elementName,
                                 const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UICheckBoxGroup::initWith(const std::string& formName, const std::string& elementName,
                               const UISourceControlData& record) {
    UIAniBox::initWith(formName, elementName, record, false);
    memberNames_ = splitMemberNames(UIControlValues(record).getString(3));
    // Indexes count empty pieces too: "a||b" gives a 0 and b 2, though getMembers() skips the gap.
    // A repeated name keeps its first index.
    for (size_t i = 0; i < memberNames_.size(); ++i)
        memberIndexes_.emplace(memberNames_[i], static_cast<int>(i));
    // The children are built after the group: wire them once they exist.
    engine::MainQueue::shared().postFor(this, [this] { wireMembers(); });
    return true;
}

void UICheckBoxGroup::wireMembers() {
    // Clearing drops only the references; the delegates joinRadioGroup added stay on the boxes, so
    // a second run would add them again.
    members_.clear();
    for (UICheckBox* box : joinRadioGroup<UICheckBox>(this, memberNames_))
        members_.emplace_back(box);
}

std::vector<UICheckBox*> UICheckBoxGroup::getMembers() const {
    std::vector<UICheckBox*> live;
    for (const WeakNodeRef<UICheckBox>& ref : members_) {
        if (UICheckBox* box = ref.get()) live.push_back(box);
    }
    return live;
}

}  // namespace cc
