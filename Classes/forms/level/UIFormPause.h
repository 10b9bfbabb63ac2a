// orv::UIFormPause: the form "pause", the in-level pause menu. Its two game check boxes switch the
// sounds ("bt3", checked means off) and the long aim line ("or5", checked means off; the change is
// stored at once and broadcast as "RefreshExtensionCord" for the HUD); a missing switch is skipped.
// The restart ("bt2") and quit ("bt6") buttons do what the HUD sets.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormPause : public cc::CreateSimpleT<UIFormPause, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "pause";

    explicit UIFormPause(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormPause() override;

    void setRetryButtonEndCallback(cc::UITouchCallback callback);
    void setExitGameButtonEndCallback(cc::UITouchCallback callback);
};

}  // namespace orv
