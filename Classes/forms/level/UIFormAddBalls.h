// orv::UIFormAddBalls: the form "addballs", the confirmation of the three-ball prop. Its confirm
// ("bt1") and cancel ("bt2") buttons do what the HUD sets.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAddBalls : public cc::CreateSimpleT<UIFormAddBalls, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "addballs";

    explicit UIFormAddBalls(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormAddBalls() override;

    void setConfirmButtonEndCallback(cc::UITouchCallback callback);
    void setCancelButtonEndCallback(cc::UITouchCallback callback);
};

}  // namespace orv
