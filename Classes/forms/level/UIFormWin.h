// orv::UIFormWin: the form "win", shown when a level is won. It records the level's best stars and
// shows the title, the score, the stars one after another, the board of the level's difficulty, the
// progress towards unlocking the win streak and the items collected during the level. The HUD's win
// flow pops it up, fills it and sets what its two buttons do:
//
//   auto* win = dynamic_cast<orv::UIFormWin*>(ui->popUpFormByName("win", false));
//   win->initWithScore(score, stars, false);
//   win->initWithItemList(cells, badge);
//   win->setNextButtonEndCallback(...);   // "bt1"
//   win->setCloseButtonEndCallback(...);  // "bt4"
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist;

class UIFormWin : public cc::CreateSimpleT<UIFormWin, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "win";
    static constexpr const char* kBarRiseSound = "sounds/bar_rise.mp3";
    // The star boxes show 0.7, 1.0 and 1.3 s after the form is filled, with editor actions 128 to 130.
    static constexpr float kStarDelays[3] = {0.7f, 1.0f, 1.3f};
    static constexpr int kStarActions[3] = {128, 129, 130};
    static constexpr float kBarRiseDelay = 2.0f;
    static constexpr int kBarRiseFrames = 20;

    explicit UIFormWin(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
    ~UIFormWin() override = default;

    // Fills the form for the game data's current level (a challenge: the challenge system's chosen
    // level); a normal level also stores the stars as the last win's and keeps the better of the old
    // and new best stars.
    void initWithScore(int score, int stars, bool challenge);
    // The collected-items row in "tb5" (the badge first); "tb2" shows when there is nothing.
    void initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge);
    void setNextButtonEndCallback(cc::UITouchCallback callback);
    void setCloseButtonEndCallback(cc::UITouchCallback callback);

    // The board parts "or" + (d + 20) and "or" + (d + 16) of the level's difficulty, where they exist.
    void chooseBoard(int level, bool challenge);
    // The difficulty's colours on the title, the score and the two notes.
    void initLabel(int difficulty, bool challenge);

private:
    void revealStars(int stars);
    void showUnlockBar(int level);
};

}  // namespace orv
