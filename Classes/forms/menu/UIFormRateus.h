// orv::UIFormRateus: the rate-us dialog "rateus". "bt1" opens the store page of the app's own
// package (a setting of the build) and closes the dialog. No code opens it by name.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormRateus : public cc::CreateSimpleT<UIFormRateus, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "rateus";

    explicit UIFormRateus(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
