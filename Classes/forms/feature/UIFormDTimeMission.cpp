/*
 * Presents the time-limited mission and pays out its fixed reward. Constructing the form is what
 * starts the mission's clock: the start time goes into MissionSystem and is saved, and the
 * countdown label reads it back from there. switchState then chooses between the running look and
 * the finished one, where the bar fills before the claim button appears. That button leads to
 * claim, which grants the items, shows them and sends the form out.
 */
#include "forms/feature/UIFormDTimeMission.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/services/clock.h"
#include "forms/feature/FeatureLookups.h"
#include "forms/feature/RewardPopUp.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/MissionSystem.h"
#include "player/Tools.h"
#include "player/UserManager.h"

namespace orv {

namespace {

// A parameter list too short to hold the target yields 0, so callers need no check of their own.
int timeTarget() {
    const MissionSystem* missions = MissionSystem::getInstance();
    return missions->tMissionParams.size() > 2 ? missions->tMissionParams[2] : 0;
}

std::string countText(int count, int target) {
    char text[32];
    // Two ints of at most 11 characters, the separator and the terminator need 26 bytes, so 32
    // always suffice.
    std::snprintf(text, sizeof text, "%d / %d", count, target);
    return text;
}

// One bomb, one fire ball and 5 coins.
const std::vector<Goods>& claimReward() {
    static const std::vector<Goods> reward = {{1, 1}, {2, 1}, {0, 5}};
    return reward;
}

}  // namespace

UIFormDTimeMission::UIFormDTimeMission(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    MissionSystem* missions = MissionSystem::getInstance();
    if (const TMission* row = feature::timeLimitRecord()) record = *row;
    // The start time must be stored before initUI runs, because the first countdown text is
    // computed from it.
    startTime = engine::clock().unixSeconds();
    missions->tStartTime = startTime;
    missions->saveTimeLimitMission();
    initUI();
}

UIFormDTimeMission::~UIFormDTimeMission() = default;

void UIFormDTimeMission::initUI() {
    const int target = timeTarget();
    if (auto* bar = dynamic_cast<LocalProgressBar*>(findChildByName(kFormName, "or4"))) {
        bar->setDirection(0);
        bar->setPercent(0.0f, static_cast<float>(target), false);
    }
    if (auto* count = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, "tb2")))
        count->setString(countText(0, target));
    if (auto* text = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, "tb1")))
        text->setString(record.text);
    if (auto* clock = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, "tb4"))) {
        auto update = [clock] {
            const MissionSystem* missions = MissionSystem::getInstance();
            const int window = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
            // With a start of 1000, a window of 600 and a clock at 1100, 500 seconds are left. The
            // clamp below holds an expired mission at 0 and keeps the narrowing to int in range.
            const int64_t left = missions->tStartTime + window - engine::clock().unixSeconds();
            clock->setString(Tools::formatTime(static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX)),
                                               true, false, false));
        };
        // Fills the label at once instead of leaving its old text until the first scheduled tick.
        update();
        clock->schedule(
            kClockKey, [update](float) { update(); }, 0.0);
    }
}

void UIFormDTimeMission::switchState(bool done) {
    const int target = timeTarget();
    if (cc::UIBase* go = findChildByName(kFormName, "bt1")) go->setVisible(!done);
    // The callbacks below may run after the form is gone, so they hold a weak reference and do
    // nothing once it is empty.
    cc::WeakNodeRef<UIFormDTimeMission> self(this);
    if (cc::UIBase* claimButton = findChildByName(kFormName, "bt2")) {
        // Hidden even when done is true; showClaim reveals it once the bar is full, or immediately
        // if there is no bar.
        claimButton->setVisible(false);
        claimButton->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormDTimeMission* form = self.get()) form->claim();
        });
    }
    if (!done) return;
    auto* bar = dynamic_cast<LocalProgressBar*>(findChildByName(kFormName, "or4"));
    auto showClaim = [self, target] {
        UIFormDTimeMission* form = self.get();
        if (!form) return;
        if (auto* count = dynamic_cast<cc::UILabelBase*>(form->findChildByName(kFormName, "tb2")))
            count->setString(countText(target, target));
        if (cc::UIBase* claimButton = form->findChildByName(kFormName, "bt2")) claimButton->setVisible(true);
    };
    if (!bar) {
        showClaim();  // nothing to fill
        return;
    }
    bar->setRefreshFunc([showClaim](LocalProgressBar* filling) {
        // Each refresh adds one point, so a bar at 0 takes 100 refreshes; the cap stops a
        // fractional start from overshooting.
        const float percent = std::min(filling->getPercent() + 1.0f, 100.0f);
        filling->setPercent(percent, false);
        if (percent < 100.0f) return;
        filling->setRefreshFunc({});
        showClaim();
    });
}

void UIFormDTimeMission::claim() {
    // A second tap while the form is leaving must not grant the reward again.
    if (claimed) return;
    claimed = true;
    // The mission has ended in storage already: the items come with the claim, the pop-up shows them.
    UserManager::getInstance()->addItems(claimReward());
    feature::popUpReward(claimReward(), 1, nullptr);
    runOutAction();
}

}  // namespace orv
