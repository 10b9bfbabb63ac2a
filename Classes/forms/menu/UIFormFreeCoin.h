// orv::UIFormFreeCoin: the free-coin gift "freecoin" that the map forms' entry queue opens after some
// wins: 5 coins, or 10 for a watched rewarded video when one is on offer (network, a ready video,
// the remote record "show_doublecoin_video" on at the player's level, and today's offers below its
// "times"; an offer counts the moment it is made). The coins go through "item_get" and are added
// when the player confirms there. Every way out of the form grants, once: the first collect button or
// watched video grants and closes this form, also while another pop-up lies on top of it.
//
// Without the video: "or3" and "bt3" show. With it: "or8", "bt4" (watch) and "bt5" (no thanks) show;
// "bt4" starts the video and leaves the form open with "or7" shown. "bt1" always collects 5.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormFreeCoin : public cc::CreateSimpleT<UIFormFreeCoin, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "freecoin";
    static constexpr int kCoins = 5;
    static constexpr int kVideoRewardKind = 4;

    explicit UIFormFreeCoin(cc::CustomControlCreateFuncParameters&& params);

    // Posts the grant of 5 x multiplier coins to the main-thread queue.
    static void getReward(int multiplier);
    // Whether the double-coin video may be offered now (the counter is not changed).
    static bool videoOfferAllowed();

    bool isVideoOffered() const { return _videoOffered; }

private:
    void onWatchVideo(cc::UIBase* button);
    // The reward at the multiplier (1 for a collect button, 2 for the watched video), once per form;
    // the form closes.
    void grantAndClose(int multiplier);

    bool _videoOffered = false;
    bool _granted = false;
};

}  // namespace orv
