#include "orvCore/component/ui/game/LocalCheckBoxGroup.h"

#include "engine/core/queue.h"
#include "orvCore/component/ui/UIControlData.h"

namespace orv {

LocalCheckBoxGroup::LocalCheckBoxGroup(const std::string& formName, const std::string& elementName,
                                       const cc::UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool LocalCheckBoxGroup::initWith(const std::string& formName, const std::string& elementName,
                                  const cc::UISourceControlData& record) {
    // Value 3 is the member list, not a backdrop colour: the box reads no box values.
    UIAniBox::initWith(formName, elementName, record, false);
    memberNames_ = cc::splitMemberNames(cc::UIControlValues(record).getString(3));
    for (size_t i = 0; i < memberNames_.size(); ++i)
        memberIndexes_.emplace(memberNames_[i], static_cast<int>(i));
    // The form's elements are built after the group: wire them once they exist.
    engine::MainQueue::shared().postFor(this, [this] {
        members_.clear();
        for (LocalCheckBox* box : cc::joinRadioGroup<LocalCheckBox>(this, memberNames_))
            members_.emplace_back(box);
    });
    return true;
}

std::vector<LocalCheckBox*> LocalCheckBoxGroup::getMembers() const {
    std::vector<LocalCheckBox*> live;
    for (const cc::WeakNodeRef<LocalCheckBox>& ref : members_) {
        if (LocalCheckBox* box = ref.get()) live.push_back(box);
    }
    return live;
}

}  // namespace orv
