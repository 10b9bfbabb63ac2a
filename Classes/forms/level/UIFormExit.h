// orv::UIFormExit: the form "exit", the quit dialog of the pause menu. It shows the level's title and
// board, offers quitting ("bt2"), restarting ("bt3") or, when a video is ready, restarting through
// one of the video buttons "bt4" / "bt5" (the layout choice, drawn at construction), and lists the
// items quitting would lose (LeaveLevelForm). The buttons do what the HUD sets.
#pragma once

#include "forms/level/LeaveLevelForms.h"
#include "orvCore/component/base/CreateT.h"

namespace orv {

class UIFormExit : public cc::CreateSimpleT<UIFormExit, LeaveLevelForm> {
public:
    static constexpr const char* kFormName = "exit";

    explicit UIFormExit(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormExit() override;

    // "bt2".
    void setYesButtonEndCallback(cc::UITouchCallback callback);
    // "bt3".
    void setRestartButtonEndCallback(cc::UITouchCallback callback);
};

}  // namespace orv
