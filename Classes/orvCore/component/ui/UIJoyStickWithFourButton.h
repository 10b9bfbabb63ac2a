// cc::UIJoyStickWithFourButton: control type 14, the direction pad: a stick whose four direction
// animations show their pressed action while the thumb points into the direction's band with enough
// strength. Its update runs every 0.05 s.
//
//   direction 1 is pressed when strength >= its minimum and the degree lies outside the band from
//   centre + half width to 360 - centre - half width (both ends in the band);
//   directions 2-4 are pressed when strength >= their minimum and centre - half width < degree <
//   centre + half width.
//
// Values (type 14 records): 1 enter action, 2 out action, 3 game-pad index, 4-11 centre angle and half
// width of directions 1 to 4, 12-15 their minimum strengths. Block fields 2 the animation file of the
// four players, 3 the base action a (direction k shows a + 2(k-1) normally and a + 2(k-1) + 1
// pressed), 4 the sequence, 9-12 the rectangle, 1 the z-order. A second tap within 8 ticks (single
// touch) or 5 (multi-touch) is a double tap.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "orvCore/component/ui/UIJoyStick.h"

namespace cc {

class UIJoyStickWithFourButton : public CreateT<UIJoyStickWithFourButton, JoyStickBase> {
public:
    static constexpr float kTickSeconds = 0.05f;
    static constexpr const char* kTickKey = "UIJoyStickWithFourButtonTick";
    static constexpr int kSingleTouchDoubleTapTicks = 8;
    static constexpr int kMultiTouchDoubleTapTicks = 5;

    struct DirectionButton {
        int normalActionId = -1;
        int pressedActionId = -1;
        float centre = 0;
        float halfWidth = 0;
        float minimumStrength = 0;
    };

    UIJoyStickWithFourButton() : CreateT(kSingleTouchDoubleTapTicks, kMultiTouchDoubleTapTicks, false) {}
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    void Active();
    void InActive();
    // Whether direction k (1 to 4) shows its pressed action now.
    bool isDirectionPressed(int direction) const;
    AniPlayer* getDirectionPlayer(int direction) const;
    const DirectionButton& getDirectionButton(int direction) const { return buttons_[direction - 1]; }

    // The timed update: directions, then the touching callback.
    void update(float dt) override;

private:
    bool pressed(int index) const;

    std::array<WeakNodeRef<AniPlayer>, 4> players_;
    std::array<DirectionButton, 4> buttons_;
    std::array<bool, 4> shownPressed_{};
};

}  // namespace cc
