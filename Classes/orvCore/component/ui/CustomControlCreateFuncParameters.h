// The parameter pack that the form manager hands to a named creator and that every form (and named
// custom control) constructor receives.
#pragma once

#include <string>

#include "orvCore/component/ui/UILayoutData.h"

namespace cc {

struct CustomControlCreateFuncParameters {
    // -1 for a form; for a named custom control, the control type id of its element.
    int sourceType = -1;
    const std::string& formName;
    // The form name again for a form.
    const std::string& elementName;
    // The control records of the form.
    const UISourceControlDataMap& controlDatas;
    // The element's tree node (the form's root for a form).
    const BlockTreeData* treeData = nullptr;
};

}  // namespace cc
