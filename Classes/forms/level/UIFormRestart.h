// orv::UIFormRestart: the form "restart", the restart confirmation of the pause menu. It shows the
// level's title and board, offers the plain restart ("bt2"), or beside a video offer the restart
// "bt3" and one of the video buttons "bt4" / "bt5" (the layout choice, drawn at construction) with
// the waiting note "or5", and lists the items a restart would lose (LeaveLevelForm). The buttons do
// what the HUD sets.
#pragma once

#include "forms/level/LeaveLevelForms.h"
#include "orvCore/component/base/CreateT.h"

namespace orv {

class UIFormRestart : public cc::CreateSimpleT<UIFormRestart, LeaveLevelForm> {
public:
    static constexpr const char* kFormName = "restart";

    explicit UIFormRestart(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormRestart() override;

    // Both confirm buttons, "bt2" and "bt3".
    void setExitButtonEndCallback(cc::UITouchCallback callback);
    // "bt1".
    void setCancelButtonEndCallback(cc::UITouchCallback callback);
};

}  // namespace orv
