// orv::UIFormAdd3Balls: the form "+3balls", the in-level offer of three more shots for a rewarded
// video. At opening it looks once whether a video is ready: then the watch button "bt3" shows (and
// the video's show is tracked), else the note "or7"; it does not look again. What "bt3" does is the
// HUD's.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAdd3Balls : public cc::CreateSimpleT<UIFormAdd3Balls, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "+3balls";

    explicit UIFormAdd3Balls(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormAdd3Balls() override;

    // The touch-end callback of the watch button "bt3".
    void setYesButtonEndCallback(cc::UITouchCallback callback);
};

}  // namespace orv
