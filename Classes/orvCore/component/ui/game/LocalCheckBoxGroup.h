// orv::LocalCheckBoxGroup: the game's radio group, which replaces control type 6. An animated box
// whose value 3 names its member check boxes, "|"-separated; on the next main-thread turn, when its
// elements exist, every named element that is a game check box (orv::LocalCheckBox) becomes a
// radio member: a tap only checks it, and a change leaves the changed box checked and every other
// member unchecked, silently. Other elements are skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"

namespace orv {

class LocalCheckBoxGroup : public cc::CreateSimpleT<LocalCheckBoxGroup, cc::UIAniBox> {
public:
    LocalCheckBoxGroup() = default;
    LocalCheckBoxGroup(const std::string& formName, const std::string& elementName,
                       const cc::UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const cc::UISourceControlData& record);

    // Member element name -> its position in the list.
    const std::map<std::string, int>& getMemberNames() const { return memberIndexes_; }
    // The members wired, in list order.
    std::vector<LocalCheckBox*> getMembers() const;

private:
    std::vector<std::string> memberNames_;
    std::map<std::string, int> memberIndexes_;
    std::vector<cc::WeakNodeRef<LocalCheckBox>> members_;
};

}  // namespace orv
