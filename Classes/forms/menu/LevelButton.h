// LevelButton: the node that stands for one level on the level map. It shows a copy of the editor
// form "maplist" and decides which parts of it show for its level: locked or unlocked look, the level
// number, the difficulty mark, the stars, the marks of every tenth level and of achievement levels.
// A tap on an unlocked button opens the pre-level form "standby" for its level, or "comesoon" past
// the last level. Map pages reuse their buttons: setLevel renumbers and redraws one.
//
//   LevelButton* button = LevelButton::create();
//   button->setLevel(21, 0);          // unlocked below or at the top level, with its stars below it
//
// The unlock animation of the map drives hideGoldBlock, hideStars, runStarAction, unlock and
// playUnlockEffect.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"

namespace cc {
class AniPlayer;
class UIBase;
}  // namespace cc

// The three star elements of "maplist", in the order in which stars fill.
extern const std::vector<std::string> STAR_UI_NAMES;

class LevelButton : public cc::CreateT<LevelButton, engine::Node> {
public:
    static constexpr const char* kFormName = "maplist";
    // A new button style every 20 levels, six styles in turn.
    static constexpr int kLevelsPerStyle = 20;
    static constexpr int kStyleCount = 6;
    static constexpr float kAniPlayerY = 80;
    static constexpr int kAniPlayerAction = 808;

    enum State : int { LOCKED = 0, UNLOCKED = 1, UNLOCKED_WITH_STARS = 2 };

    ~LevelButton() override;
    bool init() override;

    void setLevel(int level, int unused);
    int getLevel() const { return level_; }
    cc::UIBase* getForm() const { return form_; }

    // Chooses the look from the top level, the stars and the new-level flag; answers true.
    bool initNormal();
    void unlock();
    void switchState(State state);
    virtual void _showUI(bool unlocked);
    virtual void _showStarUI(bool show);
    void hideStars();
    void hideGoldBlock();
    // Shows the level's stars at once and calls done after a zero-length delay (a later tick).
    void runStarAction(std::function<void()> done);
    void playUnlockEffect(std::function<void()> done);
    // An animation player of that animation 80 points up, running editor action 808; or null.
    cc::AniPlayer* createAni(const cc::AnimationID& id);
    void runStars(engine::Node* node, std::function<void()> done);

private:
    cc::UIBase* element(const std::string& name) const;
    void onTap();

    cc::UIBase* form_ = nullptr;
    int level_ = 0;
};
