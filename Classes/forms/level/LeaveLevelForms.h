// What the restart confirmation ("restart") and the quit dialog ("exit") share: the construction
// (the random layout choice between the video buttons "bt4" and "bt5", the ad logic's choice of
// buttons, the title "tb5", the board parts "or7"+d and "or12"+d and the colours of "tb5", "tb4" and
// "tb6" by the level's difficulty), the video buttons, the row of items a player would lose and the
// labels' colours. orv::UIFormRestart and orv::UIFormExit add their own confirm buttons.
#pragma once

#include <vector>

#include "app/ads/ADsLogic.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist;

class LeaveLevelForm : public cc::UICustomBase {
public:
    // Both video buttons, "bt4" and "bt5".
    void setVideoButtonEndCallback(const cc::UITouchCallback& callback);
    // The items row in "tb3"; the empty note "tb6" is hidden.
    void initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);
    // The colours of "tb5", "tb4" and "tb6" by difficulty.
    void initLabel(int difficulty, bool challenge);

    // 1: the video button is "bt4"; 0: it is "bt5".
    int getLayoutChoice() const { return layoutChoice_; }

protected:
    // Builds the form from the pack, then draws the layout choice and lets the ad logic choose the
    // buttons (null names: no such button).
    void build(cc::CustomControlCreateFuncParameters&& params, ADsLogic::VideoTrackType videoKind,
               const char* plain, const char* alternative, const char* waiting);

private:
    int layoutChoice_ = 0;
};

}  // namespace orv
