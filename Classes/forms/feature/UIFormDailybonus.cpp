/*
 * Pays out a seven-day reward cycle on two flags kept in DBSystem, isNormalGet and isVideoGet. The
 * constructor registers the broadcast that pays the video, notes whether a video is on offer,
 * draws the cells and starts a one-second timer that reopens the claims when DBSystem allows it.
 * The free buttons and the video broadcast both end in getReward, which only opens a pop-up; the
 * claim is recorded in its confirm callback, after the flags are tested again. dayIndex holds the
 * day being paid, so it follows a new day but stays put after a free claim.
 */
#include "forms/feature/UIFormDailybonus.h"

#include <array>
#include <vector>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/log.h"
#include "forms/feature/RewardPopUp.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/DBSystem.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

constexpr const char* kVideoBroadcast = "DoubleDailyBonusVideoReward";
constexpr const char* kRedPointBroadcast = "RefreshDBRedPoint";
constexpr std::array<const char*, DBSystem::kCycleDays> kDayHolders = {"or8",  "or9",  "or10", "or11",
                                                                       "or12", "or13", "or14"};

// The row of a cycle day, or null when the table lacks it.
const Bonus* bonusRow(int day) {
    const RDDailyBonusData* table = DBSystem::getInstance()->getRDData();
    if (!table || day < 0 || static_cast<size_t>(day) >= table->bonuses.size()) return nullptr;
    return &table->bonuses[static_cast<size_t>(day)];
}

// The row's rewards that name an item and a count in range: the icons shown, and the goods granted
// (counts times the multiplier), position by position.
struct DayReward {
    std::vector<std::pair<cc::AnimationID, int>> icons;
    std::vector<Goods> goods;
};
DayReward rewardOf(const Bonus& row, int multiplier) {
    DayReward reward;
    // Ids and counts sit in two parallel lists, so the walk stops at the end of the shorter one.
    for (size_t i = 0; i < row.goodsIds.size() && i < row.goods.size(); ++i) {
        const int id = row.goodsIds[i];
        const int count = row.goods[i].second;
        if (!isGrantable(id, count)) continue;
        reward.icons.push_back(row.goods[i]);
        // With a count of 3 and a multiplier of 2 the icon still carries 3 and the goods 6;
        // getReward hands the pop-up the multiplier separately.
        reward.goods.push_back({id, multiplier * count});
    }
    return reward;
}

void setShown(cc::UIBase* element, bool visible) {
    if (element) element->setVisible(visible);
}

}  // namespace

UIFormDailybonus::UIFormDailybonus(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    cc::WeakNodeRef<UIFormDailybonus> self(this);
    // The callback holds a weak reference, so a broadcast that comes after the form is gone does
    // nothing.
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kVideoBroadcast, this, [self] {
        if (UIFormDailybonus* form = self.get()) form->getReward(true);
    });
    videoReady = sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
    DBSystem* bonus = DBSystem::getInstance();
    initBonus(bonus->getProIdx());

    auto freeClaim = [self](cc::UIBase*) {
        if (UIFormDailybonus* form = self.get()) form->getReward(false);
    };
    if (cc::UIBase* button = findChildByName(kFormName, "bt2")) button->setTouchEndCallback(freeClaim);
    if (cc::UIBase* button = findChildByName(kFormName, "bt4")) button->setTouchEndCallback(freeClaim);
    if (cc::UIBase* button = findChildByName(kFormName, "bt5")) {
        button->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormDailybonus* form = self.get()) form->startVideoClaim();
        });
    }
    // Shown once no claim is left: the way out.
    if (cc::UIBase* button = findChildByName(kFormName, "bt3")) {
        button->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormDailybonus* form = self.get()) form->runOutAction();
        });
    }
    startUpdateCntDown();

    // Needed even after the call above, which sets dayIndex only when a new day has just opened.
    dayIndex = claimDay();
    if (videoReady && !bonus->isVideoGet) ADsLogic::trackVideo(ADsLogic::Sign, ADsLogic::VideoShow);
}

UIFormDailybonus::~UIFormDailybonus() = default;

std::string UIFormDailybonus::getDayStr(int day) {
    if (day < 0 || day >= DBSystem::kCycleDays) return {};
    return kDayHolders[static_cast<size_t>(day)];
}

void UIFormDailybonus::initBonus(int currentDay) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (int day = 0; day < DBSystem::kCycleDays; ++day) {
        auto* cell = ui->createUIControlByName<cc::UIAniBox>(kFormName, "or4", true);
        cc::UIBase* holder = findChildByName(kFormName, getDayStr(day));
        const Bonus* row = bonusRow(day);
        if (!cell || !holder || !row) continue;
        // Lets the cells be drawn again after a claim or on a new day without stacking up.
        holder->removeChildren();
        cell->setAnimationID(row->dayCard);
        // After the claim of day 6 getReward passes 7, so the cells all count as claimed and none
        // as current.
        if (day < currentDay) {
            if (auto* claimed = dynamic_cast<cc::UIAniBox*>(cell->findChildByName(kFormName, "or5"))) {
                claimed->setAnimationID(row->claimedMark);
                claimed->setVisible(true);
            }
        }
        if (auto* toClaim = dynamic_cast<cc::UIAniBox*>(cell->findChildByName(kFormName, "or6"))) {
            toClaim->setAnimationID(row->todayMark);
            toClaim->setVisible(day == currentDay);
        }
        cell->setPosition(0, 0);
        holder->addChild(cell);
    }
}

// With day 3 claimed free the cycle stands at 4: a video still on offer pays day 3, without one
// the result is 4.
int UIFormDailybonus::claimDay() const {
    const DBSystem* bonus = DBSystem::getInstance();
    // After a free claim the cycle has moved on: the video doubles the day before.
    const bool videoDoublesLastClaim = videoReady && bonus->isNormalGet && !bonus->isVideoGet;
    return videoDoublesLastClaim ? bonus->getPreProIdx() : bonus->getProIdx();
}

void UIFormDailybonus::clearFlagsOnNewDay() {
    DBSystem* bonus = DBSystem::getInstance();
    // isNormalGet alone tells that the last day was claimed, since a confirmed video sets it as
    // well.
    if (!bonus->canCollected() || !bonus->isNormalGet) return;
    // The flags go first because claimDay reads them: with isNormalGet still set and a video on
    // offer it could return the day already paid.
    bonus->setIsNormalGet(false);
    bonus->setIsVideoGet(false);
    // A new day's claims: its reward, not the one of the day claimed before.
    dayIndex = claimDay();
    initBonus(bonus->getProIdx());
}

void UIFormDailybonus::startUpdateCntDown() {
    auto* countDown = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, "tb2"));
    if (countDown) countDown->setString(DBSystem::getInstance()->getCntDown());
    // Done at once as well as in the timer, so the form is right before the first second has
    // passed.
    clearFlagsOnNewDay();
    updateVisible();
    // A further call refreshes the text and the buttons but keeps the running timer.
    if (isScheduled(kCountDownKey)) return;
    schedule(
        kCountDownKey,
        [this](float) {
            DBSystem* bonus = DBSystem::getInstance();
            if (bonus->canCollected()) {
                clearFlagsOnNewDay();  // the count-down keeps its last text
            } else if (auto* label = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, "tb2"))) {
                label->setString(bonus->getCntDown());
            }
            updateVisible();
        },
        1.0);
}

void UIFormDailybonus::updateVisible() {
    const DBSystem* bonus = DBSystem::getInstance();
    // With the free claim open and a video on offer, "bt4" and "bt5" show together. After the free
    // claim "bt5" stays, joined by "or16"; once the video is taken too, "bt3" is the one button
    // left.
    const bool v = bonus->isVideoGet;
    const bool n = bonus->isNormalGet;
    const bool a = videoReady;
    setShown(findChildByName(kFormName, "bt5"), a && !v);
    setShown(findChildByName(kFormName, "bt2"), false);
    setShown(findChildByName(kFormName, "bt4"), !n);
    setShown(findChildByName(kFormName, "or16"), n && !v);
    // Nothing left to claim: both claims taken, or the free one and no video on offer.
    setShown(findChildByName(kFormName, "bt3"), n && (v || !a));
    // With no video on offer this shows before and after the free claim alike; with both claims
    // taken it is hidden.
    setShown(findChildByName(kFormName, "or18"), !(n && v) && (v || !a));
}

void UIFormDailybonus::getReward(bool video) {
    const DBSystem* bonus = DBSystem::getInstance();
    // Both ways to take the two claims pay the same: for a count of 5, a video first gives 10, a
    // free claim and then a video 5 and 5.
    const int multiplier = video && !bonus->isNormalGet ? 2 : 1;
    const bool afterFreeClaim = video && multiplier == 1;
    // Copied for the callback, since dayIndex can move on if a new day opens while the pop-up is
    // up.
    const int day = dayIndex;
    const Bonus* row = bonusRow(day);
    // A day the table lacks is claimed all the same and grants nothing.
    if (!row) engine::log::warn("daily bonus: no reward row for day %d", day);
    const DayReward shown = row ? rewardOf(*row, 1) : DayReward{};
    cc::WeakNodeRef<UIFormDailybonus> self(this);
    feature::popUpReward(shown.icons, multiplier, [self, video, multiplier, afterFreeClaim, day] {
        DBSystem* bonus = DBSystem::getInstance();
        // The claim must still be open as it was offered: a second pop-up of the same claim (two taps,
        // or a video paid out while the free claim's pop-up was open) grants nothing.
        const bool stillOpen = afterFreeClaim ? bonus->isNormalGet && !bonus->isVideoGet
                                              : !bonus->isNormalGet && !(video && bonus->isVideoGet);
        if (!stillOpen) return;
        // A video after the free claim leaves the cycle alone: the free claim has already moved it
        // and set the next time.
        if (!afterFreeClaim) {
            if (UIFormDailybonus* form = self.get()) form->initBonus(day + 1);
            bonus->addProIdx(1);
            bonus->updateNextTime();
            bonus->setLastDay(Tools::getRealDays());
        }
        if (video) bonus->setIsVideoGet(true);
        // A video taken first uses up the free claim as well.
        if (!bonus->isNormalGet) bonus->setIsNormalGet(true);
        if (UIFormDailybonus* form = self.get()) form->updateVisible();
        // The form may be gone by now, so the goods come from the table and the captured day, not
        // from the form.
        if (const Bonus* claimed = bonusRow(day))
            UserManager::getInstance()->addItems(rewardOf(*claimed, multiplier).goods);
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kRedPointBroadcast, true);
    });
}

void UIFormDailybonus::startVideoClaim() {
    ADsLogic::trackVideo(ADsLogic::Sign, ADsLogic::VideoClick);
    videoReady = false;  // the buttons follow at the next count-down tick
    UserDimension::add(UserDimension::VideosStarted, 1.0f);
    // Nothing is paid here; that happens in the handler of kVideoBroadcast.
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, kVideoRewardKind);
    ADsLogic::_showAdTime = ADsLogic::now();
}

}  // namespace orv
