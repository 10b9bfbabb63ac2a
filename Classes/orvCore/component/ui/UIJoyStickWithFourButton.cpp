/*
 * Turns a touch stick into a four-way pad. init copies the record's values and the editor
 * rectangle into buttons_, players_ and the stick state core_, then Active starts the touch
 * listening and the timer. On a tick, update works out from the thumb's angle and strength which
 * directions are pressed, stores that in shownPressed_, gives the players their actions and then
 * runs the touching callback. Queries from outside read the stored result, not the live thumb.
 */
#include "orvCore/component/ui/UIJoyStickWithFourButton.h"

#include <cmath>

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool UIJoyStickWithFourButton::init(const std::string& formName, const std::string& elementName,
                                    const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };
    const int file = field(UILayoutData::FDT_ANI_FILE);
    const int base = field(UILayoutData::FDT_ANI_ACTION);
    const int sequence = field(UILayoutData::FDT_ANI_SEQUENCE);
    const UIControlValues values(record);
    for (int k = 0; k < 4; ++k) {
        DirectionButton& button = buttons_[k];
        // For k = 2 this gives actions base + 4 and base + 5, centre and half width from values 8
        // and 9, and the minimum strength from value 14.
        button.normalActionId = base + 2 * k;
        button.pressedActionId = base + 2 * k + 1;
        button.centre = values.getFloat(4 + 2 * k);
        button.halfWidth = values.getFloat(5 + 2 * k);
        button.minimumStrength = values.getFloat(12 + k);
        if (AniPlayer* player = createStickPlayer(file, button.normalActionId, sequence)) {
            add(player);
            players_[k] = player;
        }
    }
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Editor y grows downwards and engine y upwards, hence the subtraction from the design height.
    // The centre drops half units but the radius keeps them: a width of 101 puts the centre 50
    // from the left edge with a radius of 50.5.
    core_.centrePoint = {rect.origin.x + std::trunc(rect.size.width / 2),
                         designHeight - (rect.origin.y + std::trunc(rect.size.height / 2))};
    core_.radius = rect.size.width / 2;
    core_.thumbPoint = core_.centrePoint;
    for (const auto& player : players_) {
        if (AniPlayer* live = player.get()) live->setPosition(core_.centrePoint);
    }
    Active();
    setContentSize({2 * core_.radius, 2 * core_.radius});
    takeEditorValues(formName, elementName, record);
    return true;
}

void UIJoyStickWithFourButton::Active() {
    if (!startListening()) return;
    schedule(
        kTickKey, [this](float dt) { update(dt); }, kTickSeconds);
}

void UIJoyStickWithFourButton::InActive() {
    if (stopListening()) unschedule(kTickKey);
}

// Directions are tested independently, so overlapping bands can press two at once. The edges are
// exclusive: with direction 1 at 0 ± 45 and direction 2 at 90 ± 45, exactly 45 degrees presses
// neither.
bool UIJoyStickWithFourButton::pressed(int index) const {
    if (!core_.touching) return false;
    const DirectionButton& button = buttons_[index];
    const float degree = core_.degree();
    if (static_cast<float>(core_.strength()) < button.minimumStrength) return false;
    const float low = button.centre - button.halfWidth;
    const float high = button.centre + button.halfWidth;
    if (index == 0) {
        // Direction 1 straddles 0 degrees: outside the band between its two edges.
        const float bandStart = button.centre + button.halfWidth;
        // Centre 0 and half width 45 give a band from 45 to 315, so both 10 and 350 degrees press
        // direction 1.
        const float bandEnd = 360 - button.centre - button.halfWidth;
        return degree < bandStart || degree > bandEnd;
    }
    return low < degree && degree < high;
}

// Answers from the last tick, so it can lag the thumb by one tick; a direction outside 1 to 4
// counts as not pressed.
bool UIJoyStickWithFourButton::isDirectionPressed(int direction) const {
    return direction >= 1 && direction <= 4 && shownPressed_[direction - 1];
}

AniPlayer* UIJoyStickWithFourButton::getDirectionPlayer(int direction) const {
    return direction >= 1 && direction <= 4 ? players_[direction - 1].get() : nullptr;
}

void UIJoyStickWithFourButton::update(float dt) {
    ++core_.tickCounter;
    for (int k = 0; k < 4; ++k) {
        // Stored for all four directions before the touching callback runs, so a handler that
        // calls isDirectionPressed sees this tick's state.
        shownPressed_[k] = pressed(k);
        AniPlayer* player = players_[k].get();
        BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
        if (inner)
            inner->setActionID(shownPressed_[k] ? buttons_[k].pressedActionId : buttons_[k].normalActionId,
                               false, 0);
    }
    // Holds a reference to the control during the callback, so a handler that removes it from its
    // form does not destroy it while update is still running.
    engine::Ptr<UIBase> keep(this);
    if (core_.touching) fireTouchCallback(touching_);
}

}  // namespace cc
