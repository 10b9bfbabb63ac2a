// orv::UIFormIconFly: the pop-up "icon_fly" that announces a newly unlocked main-menu feature. It shows
// the feature's title in "tb1" (an animation, or else a text), flies the feature's icon inside "or2"
// along a curve to the feature's tab of the navigation bar while shrinking it to half size, bursts
// the effect "ach_unlock" where it lands, and closes itself. What it shows is one icon-fly event of
// the editor table. The map form's icon-fly check is its only opener, and nothing calls that check.
//
//   auto* fly = dynamic_cast<orv::UIFormIconFly*>(ui->popUpFormByName("icon_fly", false));
//   if (fly) fly->initUI(*event, pager->getNavigationBar());
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/rundata/RunDataTypes.h"

class TopUINavigationBar;

namespace engine {
class Node;
}

namespace orv {

class UIFormIconFly : public cc::CreateSimpleT<UIFormIconFly, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "icon_fly";
    static constexpr const char* kLandingEffect = "ach_unlock";
    static constexpr int kLiftActionId = 204;
    static constexpr int kLandActionId = 205;
    static constexpr double kFlightSeconds = 0.8;
    static constexpr float kLandingScale = 0.5f;

    explicit UIFormIconFly(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormIconFly() override;

    // Fills the title and starts the flight; the form closes itself when the flight is over. When the
    // flight cannot run (no "or2", an icon that cannot be played, no bar) it closes at once.
    void initUI(const EventConfigInfo& event, TopUINavigationBar* bar);
    // Runs the flight on the icon (a child of "or2") and calls `done` at its very end.
    void flyIcon(engine::Node* icon, const EventConfigInfo& event, std::function<void()> done);

    // The curve's one control point (used for both) from the start to the target, in "or2" space.
    static engine::Vec2 controlPoint(engine::Vec2 start, engine::Vec2 target);

    TopUINavigationBar* getNavigationBar() const { return _navigationBar; }

private:
    TopUINavigationBar* _navigationBar = nullptr;
};

}  // namespace orv
