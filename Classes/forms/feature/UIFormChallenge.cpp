/*
 * Draws one month of the challenge calendar, starts the level of a chosen day and plays the show
 * for a day just won. ChallengeSystem owns the page and the totals; initData copies the star count
 * and the selected level, and initUI redraws from them on the first build and on each page change.
 * The first build holds a won day back: its cell is drawn open and the counters stay lower until
 * showFinishAni. From there callbacks lead through the crown's flight, crownArrived,
 * initStarReward and settleAfterCrown to showTrophyAni when the month is full. The menu's touch is
 * locked when that chain starts and unlocked at its end.
 */
#include "forms/feature/UIFormChallenge.h"

#include <cmath>
#include <cstdlib>

#include "app/SdkCalls.h"
#include "app/config/RemoteConfig.h"
#include "engine/core/actions/act.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "forms/feature/RewardPopUp.h"
#include "forms/level/UIFormStandby.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/CommonTools.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/ChallengeSystem.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kRefreshBroadcast = "RefreshUIChallenge";
constexpr const char* kGiftSkeleton = "challenge_gift";
constexpr const char* kTrophySkeleton = "challenge_trophy";
constexpr const char* kGiftName = "gift";
constexpr const char* kTrophyName = "trophy";
constexpr const char* kMonthSlot = "text_m";
constexpr const char* kYearSlot = "text_y";
constexpr const char* kCrownFrame = "img/crown.png";
constexpr int kStartYear = 121;  // 2021, years since 1900
constexpr int kStartMonth = 7;   // August

void playSound(const char* path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

void setShown(cc::UIBase* element, bool visible) {
    if (element) element->setVisible(visible);
}

void setText(cc::UIBase* element, const std::string& text) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(element)) label->setString(text);
}

// The trophy row of a page: its four art ids (none when the table lacks the month).
ChallengeTrophy trophyOf(const ChallengeSystem::ChallengePage& page) {
    // The table has one row a month from August 2021 on, with years since 1900 and months counted
    // from 0. January 2022 is (122 - 121) * 12 + 0 - 7 = 5. Earlier months give a negative row
    // and, like months past the table's end, an empty trophy.
    const int row = (page.year - kStartYear) * 12 + page.month - kStartMonth;
    const RDChallengeData* table = RunDataManager::find<RDChallengeData>();
    if (!table || row < 0 || static_cast<size_t>(row) >= table->trophies.size()) return {};
    return table->trophies[static_cast<size_t>(row)];
}

// The art of a slot: a fresh player of the id attached at the origin; nothing for an id that makes
// no player.
cc::AniPlayer* attachArt(cc::Spine* trophy, const char* slot, const cc::AnimationID& id) {
    if (!id.hasIds()) return nullptr;
    cc::AniPlayer* art = cc::AniPlayer::create(id);
    if (!art) return nullptr;
    art->setPosition(0, 0);
    // Null also when the skeleton does not take the child, so a caller fades in only art that is
    // really attached.
    if (!trophy->addSlotChild(slot, art)) return nullptr;
    return art;
}

// The paged main menu's touch lock, one level.
void lockMenu(cc::UIBase* menu, bool on) {
    // The flag is passed on as it is: false locks and true unlocks. The lock of showFinishAni is
    // matched by the unlock at the end of settleAfterCrown.
    if (auto* paged = dynamic_cast<UIFormNewMainMenu*>(menu)) paged->setCustomTouchEnable(on);
}

}  // namespace

UIFormChallenge::UIFormChallenge(cc::CustomControlCreateFuncParameters&& params) {
    // The first list is the star gift paid by claimStarGift, the second the reward for a full
    // month paid by showTrophyAni.
    rewardLists[0] = {{4, 3}, {6, 3}, {2, 3}, {3, 3}, {1, 3}};
    rewardLists[1] = {{4, 10}, {6, 10}, {0, 100}, {2, 10}, {1, 10}};
    finishedCell = -1;
    initWith(std::move(params));
    initData();
    // The only first build: it creates the day cells and holds a won day back. The page buttons
    // below pass false and reuse the cells.
    initUI(true, false);
    // The cover starts out visible, and hasRedPointExist reports nothing as long as it is.
    setShown(element("or55"), true);
    setShown(element("or63"), false);
    setText(element("tb13"), std::to_string(RemoteConfig::getChallengeOpenLvl()));
    setShown(element("or65"), false);

    cc::WeakNodeRef<UIFormChallenge> self(this);
    if (cc::UIBase* previous = element("bt1")) {
        previous->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormChallenge* form = self.get()) {
                // The system has to turn the page first, because initUI reads the month, the
                // states and the arrow buttons from it.
                ChallengeSystem::getInstance()->prePage();
                form->initUI(false, true);
            }
        });
    }
    if (cc::UIBase* next = element("bt2")) {
        next->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormChallenge* form = self.get()) {
                ChallengeSystem::getInstance()->nextPage();
                form->initUI(false, true);
            }
        });
    }
    if (cc::UIBase* start = element("bt3")) {
        start->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormChallenge* form = self.get()) form->startLevel();
        });
    }
}

UIFormChallenge::~UIFormChallenge() = default;

void UIFormChallenge::onStageEnter() {
    cc::UICustomBase::onStageEnter();
}

cc::UIBase* UIFormChallenge::element(const std::string& name) {
    return findChildByName(kFormName, name);
}

cc::UIBase* UIFormChallenge::getDayCell(int cell) const {
    // Null stands for a number outside the calendar as well as for a cell that could not be built;
    // callers have to test for it.
    if (cell < 0 || cell >= kCellCount) return nullptr;
    return dayCells[static_cast<size_t>(cell)].get();
}

// ---- The calendar ----

void UIFormChallenge::initData() {
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    // The system brings its own data up to date before the form copies from it.
    challenge->initData();
    starCount = challenge->starCount;
    finishedCell = -1;
    if (challenge->lastFinishedIdx >= 0) {
        const ChallengeSystem::ChallengePage& page = challenge->curPage;
        const int pageFirst = Tools::date2Days(page.year, page.month, 1);
        // lastFinishedIdx + startDays is the won day's absolute day number; less the first of the
        // month it is the distance into the month, and firstCell shifts it to the grid. With index
        // 12, startDays 1000, a month beginning on day 1005 and firstCell 3, the cell is 10.
        const int cell = challenge->lastFinishedIdx + challenge->startDays + challenge->firstCell - pageFirst;
        // A day of another month than the page in view has no cell to fly from.
        if (cell >= 0 && cell < kCellCount) finishedCell = cell;
        // Used up here, even when the day is not in view, so that a later build does not play the
        // same win again.
        challenge->lastFinishedIdx = -1;
    }
    selectedLevel = challenge->selectedLevel;
}

void UIFormChallenge::initUI(bool firstBuild, bool pageChanged) {
    // The timer picks from doneCells, which is emptied next. It also has to be off for
    // showCrownAni at the end to start it afresh, since that does nothing while the timer is
    // scheduled.
    unschedule(kCrownTimerKey);
    doneCells.clear();
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    // The start button is hidden until setUIDateByIdx meets the selected day on this page. A month
    // without it keeps "or60" instead.
    setShown(element("bt3"), false);
    setShown(element("or60"), true);
    setShown(element("bt1"), challenge->canPrePage());
    setShown(element("bt2"), challenge->canNextPage());
    if (LocalCheckBox* box = selectedBox.get()) box->setChecked(false);
    doneCount = 0;

    cc::UIManager* ui = cc::UIManager::getInstance();
    for (int i = 0; i < kCellCount; ++i) {
        if (firstBuild) {
            // The holders are numbered from "or11" on, so cell 0 goes into "or11" and cell 5 into
            // "or16".
            cc::UIBase* holder = element("or" + std::to_string(i + 11));
            cc::UIBase* cell =
                holder ? ui->createUIControlByName<cc::UIBase>(kFormName, "or54", true) : nullptr;
            if (cell) {
                cell->setPosition(0, 0);
                cell->setVisible(true);
                holder->addChild(cell);
                dayCells[static_cast<size_t>(i)] = cell;
            }
        }
        setUIDateByIdx(i, firstBuild);
    }
    // The won cell was drawn open and so not counted, and one more is taken off here. With five
    // finished days including the new one, doneCount goes from 4 to 3; showFinishAni adds one and
    // the redraw of the finished cell another, which gives 5 again. The star count loses one here
    // and gets it back in showFinishAni.
    if (firstBuild && finishedCell >= 0) {
        // The day just won and its star wait for the crown flight.
        --doneCount;
        --starCount;
    }
    // The stars, the trophy and the gift all read the counters, so they are drawn after the cells
    // are counted and the won day is taken off.
    showStars();
    initTrophy(firstBuild);
    initStarReward(firstBuild, pageChanged, nullptr);

    cc::WeakNodeRef<UIFormChallenge> self(this);
    if (cc::UIBase* gift = element("bt4")) {
        gift->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormChallenge* form = self.get()) form->claimStarGift();
        });
    }
    showCrownAni();
}

// Besides drawing, a call for a finished day adds it to doneCells and doneCount. Calling it again
// for the same cell without clearing these would count the day twice.
void UIFormChallenge::setUIDateByIdx(int i, bool firstBuild) {
    cc::UIBase* cell = getDayCell(i);
    if (!cell) return;
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    bool today = false;
    bool weekend = false;
    int day = 0;
    int state = challenge->getStateByPageIdx(i, today, weekend, day);
    if (firstBuild && i == finishedCell) state = ChallengeSystem::CellOpen;  // open until its crown arrives

    cell->setVisible(state != ChallengeSystem::CellEmpty);
    auto* box = dynamic_cast<LocalCheckBox*>(cell->findChildByName(kFormName, "or7"));
    // Exactly one of the three pictures fits an open, a locked or a finished day; an empty cell is
    // hidden as a whole.
    setShown(box, state == ChallengeSystem::CellOpen);
    setShown(cell->findChildByName(kFormName, "or8"), state == ChallengeSystem::CellLocked);
    setShown(cell->findChildByName(kFormName, "or9"), state == ChallengeSystem::CellFinished);

    if (state == ChallengeSystem::CellFinished) {
        doneCells.push_back(i);
        ++doneCount;
    }
    // Day text, tap handler and selection below concern open days only.
    if (state != ChallengeSystem::CellOpen) return;

    setUIWeekend(cell, "tb4", "tb5", day, weekend);
    cc::UIBase* selectedDay = cell->findChildByName(kFormName, "tb12");
    setText(selectedDay, std::to_string(day));
    setShown(selectedDay, false);
    setShown(cell->findChildByName(kFormName, "or62"), true);
    // Levels count from 1, the system's day index from 0.
    const int level = challenge->getIdxByPageIdx(i) + 1;
    if (!box) return;
    cc::WeakNodeRef<UIFormChallenge> self(this);
    cc::WeakNodeRef<LocalCheckBox> boxRef(box);
    box->setTouchEndCallback([self, boxRef, level](cc::UIBase*) {
        UIFormChallenge* form = self.get();
        LocalCheckBox* tapped = boxRef.get();
        if (form && tapped) form->onCellTapped(tapped, level);
    });
    // Today is chosen by itself only on the first build and only if no level is selected yet. With
    // level 14 already selected, the cell of level 14 is marked instead, also when the player
    // pages back to its month.
    if ((today && firstBuild && selectedLevel < 0) || selectedLevel == level) {
        selectedLevel = level;
        selectedBox = box;
        box->setChecked(true);
        setShown(cell->findChildByName(kFormName, "or62"), false);
        setShown(selectedDay, true);
        setShown(element("bt3"), true);
        setShown(element("or60"), false);
    }
}

void UIFormChallenge::setUIWeekend(cc::UIBase* cell, const std::string& weekdayLabel,
                                   const std::string& weekendLabel, int day, bool weekend) {
    // Both labels get the number and only one is shown, so a cell reused for another month can
    // change between weekday and weekend.
    if (!cell) return;
    cc::UIBase* weekdayText = cell->findChildByName(kFormName, weekdayLabel);
    cc::UIBase* weekendText = cell->findChildByName(kFormName, weekendLabel);
    setShown(weekdayText, !weekend);
    setShown(weekendText, weekend);
    setText(weekdayText, std::to_string(day));
    setText(weekendText, std::to_string(day));
}

void UIFormChallenge::onCellTapped(LocalCheckBox* box, int level) {
    // The box applies its own change after this: unchecking the selected box keeps it selected.
    if (level == selectedLevel) {
        box->setChecked(false);
    } else {
        // There is no previous box before the first choice, or when the cell it belonged to is
        // gone.
        if (LocalCheckBox* previous = selectedBox.get()) {
            setShown(previous->findChildByName(kFormName, "or62"), true);
            setShown(previous->findChildByName(kFormName, "tb12"), false);
            previous->setChecked(false);
        }
        setShown(box->findChildByName(kFormName, "or62"), false);
        setShown(box->findChildByName(kFormName, "tb12"), true);
        // The new box is not checked here: it does that itself once this callback returns, and a
        // check made here would be turned back.
        selectedBox = box;
        selectedLevel = level;
    }
    setShown(element("bt3"), true);
    setShown(element("or60"), false);
}

void UIFormChallenge::startLevel() {
    sdk::calls().trackEvent("challenge_standby_show");
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    // Set before the pre-level form is built, and taken back below if it cannot be. The selected
    // level is stored in the system too, where initData picks it up for the next calendar.
    challenge->isChallengeLevel = true;
    challenge->selectedLevel = selectedLevel;
    // The first start uses the red dot up: the picture goes, the stored flag is cleared, and the
    // broadcast lets other forms follow.
    if (challenge->startBtnRedPoint) {
        if (cc::UIBase* dot = element("or65")) {
            dot->stopActions();
            dot->setVisible(false);
        }
        challenge->setStartBtnRedPoint(false);
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kRefreshBroadcast, true);
    }
    auto* standby =
        dynamic_cast<UIFormStandby*>(cc::UIManager::getInstance()->popUpFormByName("standby", false));
    if (!standby) {
        // No pre-level form: it counts as closed without starting the level.
        engine::log::warn("challenge: the pre-level form cannot be built");
        challenge->isChallengeLevel = false;
        return;
    }
    standby->initWithLevelId(selectedLevel, challenge->getDateStrByLevel(selectedLevel));
}

void UIFormChallenge::enterForm() {
    cc::UIBase* dot = element("or65");
    cc::WeakNodeRef<cc::UIBase> dotRef(dot);
    CommonTools::delayTimeDo(dot, 1.0f, [dotRef] {
        cc::UIBase* live = dotRef.get();
        // The flag is read when the second is over, not when the form is entered, so a start in
        // between keeps the dot hidden.
        if (live && !live->isVisible()) live->setVisible(ChallengeSystem::getInstance()->startBtnRedPoint);
    });
}

bool UIFormChallenge::hasRedPointExist() {
    // While the cover or the overlay is visible, neither gift nor start button counts. After that
    // a gift that can be paid for is enough by itself; the start button's dot counts only while a
    // selected day makes the button visible.
    cc::UIBase* cover = element("or55");
    if (cover && cover->isVisible()) return false;
    cc::UIBase* overlay = element("or63");
    if (overlay && overlay->isVisible()) return false;
    if (starCount >= kGiftPrice) return true;
    cc::UIBase* start = element("bt3");
    if (start && start->isVisible()) return ChallengeSystem::getInstance()->startBtnRedPoint;
    return false;
}

void UIFormChallenge::resetForm() {
    // Only the picture is hidden. The flag stays set, so enterForm shows the dot again on the next
    // visit.
    if (!ChallengeSystem::getInstance()->startBtnRedPoint) return;
    if (cc::UIBase* dot = element("or65")) {
        dot->stopActions();
        dot->setVisible(false);
    }
}

void UIFormChallenge::showStars() {
    // The count is not capped: seven unspent stars read "7/5".
    setText(element("tb3"), std::to_string(starCount) + "/5");
}

bool UIFormChallenge::monthComplete() const {
    const ChallengeSystem::ChallengePage& page = ChallengeSystem::getInstance()->curPage;
    // doneCount belongs to the page drawn last, so it is compared with that month's length. While
    // a won day is held back, a full month still counts as incomplete, which keeps its trophy
    // waiting for the show.
    return doneCount >= ChallengeSystem::monthLength(page.year, page.month);
}

// ---- Star gift ----

void UIFormChallenge::initStarReward(bool firstBuild, bool pageChanged, Callback callback) {
    setShown(element("or64"), starCount > 4);
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kRefreshBroadcast, true);
    cc::UIBase* holder = element("tb10");
    // The new gift is created before the old one is removed, so if creation fails the old picture
    // stays.
    cc::Spine* gift = holder ? cc::Spine::create(kGiftSkeleton, "") : nullptr;
    if (!gift) {
        // Nothing to stand still: a waiting chain goes on.
        if (callback) callback();
        return;
    }
    holder->removeChildByName(kGiftName, true);
    gift->setPosition(0, 0);
    holder->addChild(gift, 100, std::string(kGiftName));
    // Only the star that brings the count to exactly five plays the opening. A first build, a page
    // change or a sixth star shows the resting pose at once, and the callback then runs without a
    // wait.
    if (starCount == kGiftPrice && !firstBuild && !pageChanged) {
        // The star just flown in makes five.
        cc::WeakNodeRef<cc::Spine> giftRef(gift);
        gift->setAnimation(0, "show_0", false);
        gift->setCompleteListener([giftRef, callback](cc::TrackEntry*) {
            cc::Spine* live = giftRef.get();
            if (!live) return;
            live->setAnimation(0, "stand_1", true);
            // The resting pose loops; with the listener still set, the end of a round could run
            // the waiting chain again.
            live->setCompleteListener({}, {});
            if (callback) callback();
        });
        playSound("sounds/challenge_gift_show.mp3");
        return;
    }
    gift->setAnimation(0, starCount < kGiftPrice ? "stand_0" : "stand_1", true);
    if (callback) callback();
}

void UIFormChallenge::claimStarGift() {
    if (starCount < kGiftPrice) return;
    // The stars are spent before "item_get" is confirmed, so the gift is granted with them; the
    // pop-up only shows it.
    const std::vector<Goods> gift = feature::toGoods(rewardLists[0]);
    UserManager::getInstance()->addItems(gift);
    feature::popUpReward(gift, 1, nullptr);
    starCount -= kGiftPrice;
    showStars();
    // Seven stars leave two, and the gift is drawn closed again. Eleven leave six: the open gift
    // stays and can be claimed once more.
    if (starCount <= 4) initStarReward(false, true, nullptr);
    // The form's starCount is a copy, so the system's total has to go down by the same amount, or
    // the next initData would bring the stars back.
    ChallengeSystem::getInstance()->reduceStarCount(kGiftPrice);
}

// ---- Trophy ----

void UIFormChallenge::initTrophy(bool) {
    cc::UIBase* holder = element("or3");
    if (!holder) return;
    // Cleared on each redraw, so showTrophyAni finds just the trophy of the current month under
    // its name.
    holder->removeChildren();
    cc::Spine* trophy = cc::Spine::create(kTrophySkeleton, "");
    if (!trophy) return;
    trophy->setPosition(0, 0);
    holder->addChild(trophy, 10, std::string(kTrophyName));
    const ChallengeTrophy art = trophyOf(ChallengeSystem::getInstance()->curPage);
    const bool complete = monthComplete();
    trophy->removeSlotChild(kMonthSlot, true);
    // An unfinished month wears icon2 and icon0, a full one icon3 and icon1; showTrophyAni changes
    // the first pair into the second.
    attachArt(trophy, kMonthSlot, complete ? art.icon3 : art.icon2);
    trophy->removeSlotChild(kYearSlot, true);
    attachArt(trophy, kYearSlot, complete ? art.icon1 : art.icon0);
    trophy->setAnimation(0, complete ? "stand_1" : "stand_0", false);
}

void UIFormChallenge::showTrophyAni(Callback callback) {
    cc::UIBase* holder = element("or3");
    auto* trophy = holder ? dynamic_cast<cc::Spine*>(holder->childByName(kTrophyName)) : nullptr;
    if (!trophy) {
        // No trophy to show: whoever waits for the show goes on.
        if (callback) callback();
        return;
    }
    trophy->setAnimation(0, "show_0", false);
    cc::WeakNodeRef<cc::Spine> trophyRef(trophy);
    const ChallengeTrophy art = trophyOf(ChallengeSystem::getInstance()->curPage);
    // The skeleton decides the moment of the swap with its "change" event; other events are passed
    // over.
    trophy->setEventNameListener([trophyRef, art](cc::TrackEntry*, const char* name) {
        cc::Spine* live = trophyRef.get();
        if (!live || !name || std::string(name) != "change") return;
        const std::pair<const char*, cc::AnimationID> swaps[] = {{kMonthSlot, art.icon3},
                                                                 {kYearSlot, art.icon1}};
        for (const auto& [slot, id] : swaps) {
            // Slot and id are copied into the callback because it runs half a second later, when
            // the swaps array of this call no longer exists.
            auto attachNew = [trophyRef, slot = std::string(slot), id = id] {
                cc::Spine* owner = trophyRef.get();
                if (!owner) return;
                if (cc::AniPlayer* art = attachArt(owner, slot.c_str(), id)) {
                    art->setOpacity(0);
                    art->run(act::fadeIn(0.5));
                }
            };
            if (engine::Node* old = live->getSlotChild(slot)) {
                // The old art fades out, the new one fades in where it was, then the old one goes.
                old->run(act::sequence({act::fadeOut(0.5), act::call(attachNew), act::removeSelf(true)}));
            } else {
                attachNew();
            }
        }
        playSound("sounds/ach_up.mp3");
    });
    cc::WeakNodeRef<UIFormChallenge> self(this);
    trophy->setCompleteListener([trophyRef, self, callback](cc::TrackEntry*) {
        cc::Spine* live = trophyRef.get();
        if (!live) return;
        live->setAnimation(0, "stand_1", true);
        // "stand_1" loops, and another completion must not open the reward pop-up again.
        live->setCompleteListener({}, {});
        UIFormChallenge* form = self.get();
        const RewardList trophyReward = form ? form->rewardLists[1] : RewardList();
        // Unlike the star gift, this reward is added by the pop-up's callback, together with the
        // record of the month and the reset of the saved page. The list is copied into it, so it
        // does not need the form any more.
        feature::popUpReward(feature::toGoods(trophyReward), 1, [trophyReward] {
            UserManager::getInstance()->addItems(feature::toGoods(trophyReward));
            ChallengeSystem* challenge = ChallengeSystem::getInstance();
            challenge->addMReGetByCPage(challenge->curPage);
            challenge->savedPage = ChallengeSystem::ChallengePage();
            challenge->saveCurPage(challenge->savedPage);
        });
        if (callback) callback();
    });
}

// ---- Crown ----

void UIFormChallenge::showFinishAni(cc::UIBase* menu, Callback callback) {
    // Without a won day nothing happens at all: the callback is not run and the menu is not
    // locked.
    if (finishedCell < 0) return;
    // Gives back what initUI held back. The second missing day is added when setUIDateByIdx draws
    // the cell as finished, which both ways below do.
    ++doneCount;
    ++starCount;
    cc::WeakNodeRef<cc::UIBase> menuRef(menu);
    lockMenu(menu, false);

    cc::UIBase* cell = getDayCell(finishedCell);
    cc::Spine* crown = cell ? cc::Spine::create(kTrophySkeleton, "") : nullptr;
    // No level can be started while the crown is on its way.
    setShown(element("bt3"), false);
    setShown(element("or60"), true);
    if (!crown) {
        // No crown to show: the day is done at once and the chain goes on without the flight.
        setUIDateByIdx(finishedCell, false);
        crownArrived(menu, std::move(callback));
        return;
    }
    crown->setPosition(0, 0);
    cell->addChild(crown, 10);
    if (auto* box = dynamic_cast<LocalCheckBox*>(cell->findChildByName(kFormName, "or7")))
        box->setChecked(false);

    cc::WeakNodeRef<UIFormChallenge> self(this);
    cc::WeakNodeRef<cc::Spine> crownRef(crown);
    crown->setAnimation(0, "crown_show", false);
    crown->setCompleteListener([self, crownRef, menuRef, callback](cc::TrackEntry*) {
        UIFormChallenge* form = self.get();
        cc::Spine* shown = crownRef.get();
        if (!form || !shown) return;
        shown->setCompleteListener({}, {});
        // With firstBuild false the real state shows, so the cell turns from open to finished and
        // enters doneCount before monthComplete is asked.
        form->setUIDateByIdx(form->finishedCell, false);
        cc::UIBase* flightCell = form->getDayCell(form->finishedCell);
        engine::Sprite* flyer = engine::Sprite::withFrameName(kCrownFrame);
        playSound("sounds/fly_crown.mp3");
        shown->detach(true);
        // Without the picture or the cell there is no flight, but the chain must still reach
        // crownArrived, or the menu would stay locked.
        if (!flyer || !flightCell) {
            engine::log::warn("challenge: the crown picture is missing; the crown arrives at once");
            form->crownArrived(menuRef.get(), callback);
            return;
        }
        flyer->setAnchor({0.5f, 0.5f});
        flyer->setPosition(0, 0);
        flightCell->addChild(flyer, 1000);
        if (cc::ParticleGroup* tail =
                cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("tailing_crown")) {
            const engine::Size size = flyer->contentSize();
            tail->setPosition(size.width / 2, size.height / 2);
            tail->setAnchor({1.0f, 1.0f});
            flyer->add(tail, 10);
        }
        const engine::Vec2 start = flyer->position();
        engine::Vec2 end = start;
        if (cc::UIBase* target = form->element("or66"))
            end = flightCell->toLocalAR(target->toWorldAR({0, 0}));
        // Normally the crown first goes up or down and then across: from (0, 0) to (300, 400) the
        // control point is (0, 400). With less than 50 between the x values that path would be
        // nearly straight, so for (30, 400) the point moves aside to (200, 400).
        const engine::Vec2 control2 = std::fabs(start.x - end.x) < 50 ? engine::Vec2{start.x + 200, end.y}
                                                                      : engine::Vec2{start.x, end.y};
        // Hidden before the arrival is reported, so the crown is out of sight when the burst
        // starts, and removed only after that.
        flyer->run(act::sequence({act::ease(act::Ease::SineInOut, act::bezierTo(1.0, {start, control2, end})),
                                  act::hide(), act::call([self, menuRef, callback] {
                                      if (UIFormChallenge* f = self.get())
                                          f->crownArrived(menuRef.get(), callback);
                                  }),
                                  act::removeSelf(true)}));
    });
}

void UIFormChallenge::crownArrived(cc::UIBase* menu, Callback callback) {
    if (cc::UIBase* target = element("or66")) {
        if (cc::ParticleGroup* burst =
                cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("get_crown")) {
            burst->setPosition(0, 0);
            target->addChild(burst, 10000);
        }
    }
    playSound("sounds/get_crown.mp3");
    cc::WeakNodeRef<UIFormChallenge> self(this);
    cc::WeakNodeRef<cc::UIBase> menuRef(menu);
    // Both flags are false, so a fifth star plays the gift's opening. The chain goes on only when
    // that has ended, which keeps the gift and the trophy from playing at the same time.
    initStarReward(false, false, [self, menuRef, callback] {
        if (UIFormChallenge* form = self.get()) form->settleAfterCrown(menuRef.get(), callback);
    });
}

void UIFormChallenge::settleAfterCrown(cc::UIBase* menu, Callback callback) {
    // The star text changes only now, after the crown has landed, although starCount was raised
    // when the show began.
    showStars();
    cc::WeakNodeRef<cc::UIBase> menuRef(menu);
    // Holds the menu and the callback but not the form. The caller's callback runs first and the
    // touch is unlocked after it, for a full month only once the trophy show is over.
    auto finish = [menuRef, callback] {
        if (callback) callback();
        lockMenu(menuRef.get(), true);
    };
    if (!monthComplete()) {
        finish();
        return;
    }
    showTrophyAni(finish);
}

void UIFormChallenge::showCrownAni() {
    if (isScheduled(kCrownTimerKey)) return;
    schedule(
        kCrownTimerKey,
        [this](float) {
            // Also keeps the remainder below from dividing by zero.
            if (doneCells.empty()) return;
            // shineIndex is a place in doneCells, not a cell number: with finished cells 3, 8 and
            // 15, index 1 means cell 8. The list may have become shorter since the last round,
            // hence the range check.
            if (shineIndex >= 0 && static_cast<size_t>(shineIndex) < doneCells.size()) {
                if (cc::UIBase* cell = getDayCell(doneCells[static_cast<size_t>(shineIndex)]))
                    setShown(cell->findChildByName(kFormName, "or68"), false);
            }
            // Picked anew every two seconds; the same day can come up twice in a row.
            shineIndex = std::rand() % static_cast<int>(doneCells.size());
            if (cc::UIBase* cell = getDayCell(doneCells[static_cast<size_t>(shineIndex)]))
                setShown(cell->findChildByName(kFormName, "or68"), true);
        },
        2.0);
}

void UIFormChallenge::stopCrownAni() {
    // Only the timer stops. A highlight in view stays as it is, and showCrownAni can start the
    // timer again.
    unschedule(kCrownTimerKey);
}

}  // namespace orv
