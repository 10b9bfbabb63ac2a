// orv::UIFormRestart: the form "restart", the restart confirmation of the pause menu. It shows the
// level's title and board, offers the plain restart ("bt2"), or beside a video offer the restart
// "bt3" and one of the video buttons "bt4" / "bt5" (the layout choice, drawn at construction) with
// the waiting note "or5", and lists the items a restart would lose. The buttons do what the HUD sets.
#pragma once

#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist;

class UIFormRestart : public cc::CreateSimpleT<UIFormRestart, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "restart";

    explicit UIFormRestart(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormRestart() override;

    // Both confirm buttons, "bt2" and "bt3".
    void setExitButtonEndCallback(cc::UITouchCallback callback);
    // "bt1".
    void setCancelButtonEndCallback(cc::UITouchCallback callback);
    // Both video buttons, "bt4" and "bt5".
    void setVideoButtonEndCallback(cc::UITouchCallback callback);
    // The items row in "tb3"; the empty note "tb6" is hidden.
    void initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);
    // The colours of "tb5", "tb4" and "tb6" by difficulty.
    void initLabel(int difficulty, bool challenge);

    // 1: the video button is "bt4"; 0: it is "bt5".
    int getLayoutChoice() const { return layoutChoice_; }

private:
    int layoutChoice_ = 0;
};

}  // namespace orv
