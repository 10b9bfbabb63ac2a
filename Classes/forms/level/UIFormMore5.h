// orv::UIFormMore5: the form "more5", the offer shown when the shots run out: continue for coins,
// continue through a rewarded video, or give up, with the items collected so far. It shows the
// level's title and board, the player's coins ("tb5", kept current by "RefreshGolds") and the
// price; the HUD fills it and sets what the buttons do:
//
//   auto* offer = dynamic_cast<orv::UIFormMore5*>(ui->popUpFormByName("more5", false));
//   offer->setRevivalCost(20);
//   offer->initAdVisible(videoAllowed);
//   offer->initWithItemList(cells, badge);
//   offer->setRetryButtonEndCallback(...);   // and the video and exit buttons
#pragma once

#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist;

class UIFormMore5 : public cc::CreateSimpleT<UIFormMore5, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "more5";
    // The timer that waits for a video once one is offered.
    static constexpr const char* kRefreshAdLoadKey = "RefreshAdLoad";

    explicit UIFormMore5(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormMore5() override;

    // The continue price, into both price labels "tb4" and "tb6".
    void setRevivalCost(int coins);
    // The layout with the video offer ("or12", "bt5", and "bt6" once a video is ready, "or13" until
    // then) when allowed and online, else the plain one ("bt1"). Waiting for a video, the form looks
    // every 0.1 s and shows "bt6" when one is ready.
    void initAdVisible(bool allowed);
    // The collected items in "tb2"; the note "tb9" shows when there are none.
    void initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);
    // Both continue-for-coins buttons, "bt1" and "bt5".
    void setRetryButtonEndCallback(cc::UITouchCallback callback);
    // "bt6".
    void setVideoButtonEndCallback(cc::UITouchCallback callback);
    // "bt2".
    void setExitButtonEndCallback(cc::UITouchCallback callback);
    // The title "tb3" and the colours of "tb3", "tb8" and "tb9" by difficulty.
    void initLabel(int difficulty, bool challenge);

private:
    void showCoins();
    void checkAdLoaded();

    bool challenge_ = false;
};

}  // namespace orv
