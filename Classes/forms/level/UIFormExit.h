// orv::UIFormExit: the form "exit", the quit dialog of the pause menu. It shows the level's title and
// board, offers quitting ("bt2"), restarting ("bt3") or, when a video is ready, restarting through
// one of the video buttons "bt4" / "bt5" (the layout choice, drawn at construction), and lists the
// items quitting would lose. The buttons do what the HUD sets.
#pragma once

#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist;

class UIFormExit : public cc::CreateSimpleT<UIFormExit, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "exit";

    explicit UIFormExit(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormExit() override;

    // "bt2".
    void setYesButtonEndCallback(cc::UITouchCallback callback);
    // "bt3".
    void setRestartButtonEndCallback(cc::UITouchCallback callback);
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
