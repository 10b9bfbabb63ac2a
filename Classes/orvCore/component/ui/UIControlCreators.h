// The framework's default creator of every control type id (0 to 23), as the start-up registration
// installs them:
//
//   for (int type = 0; type < cc::kDefaultControlTypeCount; ++type)
//       ui->registerUIControlCreateFunc(type, cc::defaultControlCreator(type));
//
// Each creator builds its class from (form name, element name, control record) and answers the
// autoreleased control, or null when the control's initialisation fails. Types whose class is not
// in this build get the plain control (a named cc::UIBase placed by the shared conventions).
#pragma once

#include "orvCore/component/ui/UIManager.h"

namespace cc {

inline constexpr int kDefaultControlTypeCount = 24;

// The creator for the type id; the plain control for ids without a class of their own.
UIManager::UIControlCreateFunc defaultControlCreator(int type);
// Whether the type id has a class of its own in this build.
bool hasControlClass(int type);

// The creator of a class built by `T::create(form name, element name, record)`.
template <class T>
UIManager::UIControlCreateFunc controlCreatorOf() {
    return
        [](const std::string& formName, const std::string& elementName,
           const UISourceControlData& record) -> UIBase* { return T::create(formName, elementName, record); };
}

}  // namespace cc
