// cc::UICheckBoxGroup: the framework's radio group, control type 6 (the game replaces that type with
// orv::LocalCheckBoxGroup). An animated box without box values whose value 3 names its member check
// boxes, "|"-separated; on the next main-thread turn, when its children exist, every named child that
// is a framework check box (cc::UICheckBox) becomes a radio member: a tap only checks it, and a
// change leaves it checked and the other members unchecked, silently. Other elements are skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UICheckBox.h"

namespace cc {

class UICheckBoxGroup : public CreateSimpleT<UICheckBoxGroup, UIAniBox> {
public:
    UICheckBoxGroup() = default;
    UICheckBoxGroup(const std::string& formName, const std::string& elementName,
                    const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    // Member element name -> its position in the list.
    const std::map<std::string, int>& getMemberNames() const { return memberIndexes_; }
    // The members wired so far, in list order.
    std::vector<UICheckBox*> getMembers() const;

protected:
    // Makes the named children radio members (posted by the constructor).
    virtual void wireMembers();

    std::vector<std::string> memberNames_;
    std::map<std::string, int> memberIndexes_;
    std::vector<WeakNodeRef<UICheckBox>> members_;
};

}  // namespace cc
