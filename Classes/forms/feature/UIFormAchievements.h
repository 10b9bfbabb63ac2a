// orv::UIFormAchievements: the form "achieve_s", built from its editor layout by the form registry.
// For now it shows the layout as the editor made it; its own wiring comes with the feature forms.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAchievements : public cc::CreateSimpleT<UIFormAchievements, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "achieve_s";

    explicit UIFormAchievements(cc::CustomControlCreateFuncParameters&& params) {
        initWith(std::move(params));
    }
};

}  // namespace orv
