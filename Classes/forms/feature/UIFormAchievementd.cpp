/*
 * Shows one achievement stage by stage on two interchangeable copies of a page, and pays out a
 * reached stage's reward. The index overloads of initUI set which achievement and stage to show;
 * the page overload then draws whatever shownStage_ says, so callers change that number first and
 * redraw after. Browsing fills the spare page, slides it in and swaps the two page references. A
 * claim records and pays first, then moves shownStage_ and entryStage_ on together and plays
 * ticks, icons, medal and bar as a chain of callbacks. Touch is off from the claim until that
 * chain ends, so each of its exits has to turn it on again.
 */
#include "forms/feature/UIFormAchievementd.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/actions/act.h"
#include "engine/nodes/label.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureLookups.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/AchievementSystem.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kRefreshBroadcast = "RefreshUIAchieve";
constexpr const char* kShowUpEvent = "show_up";
constexpr const char* kBadgeSlot = "badge";
// The page elements that hide during the medal's move and show again on its "show_up".
constexpr const char* kTransitionElements[] = {"or5", "tb3", "tb5", "bt1", "bt2", "or4", "or3"};

// The per-stage lists of a row may differ in length, so each read goes through here: index 3 of a
// three-entry list gives null and the caller leaves its element as it was. The pointer goes into
// the list itself and is good only while that list stays unchanged.
template <class T>
const T* at(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

void setText(cc::UIBase* root, const char* element, const std::string& text) {
    if (auto* label = feature::find<cc::UILabelBase>(root, UIFormAchievementd::kFormName, element))
        label->setString(text);
}

// The pattern must take exactly two ints. With 32-bit ints "%d / %d" needs at most 25 characters,
// and snprintf would cut a longer text rather than write past the buffer.
std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The stage colour's low 32 bits, 0xAARRGGBB.
engine::Color4B stageColor(int64_t value) {
    // Going through unsigned types keeps the shifts free of sign bits, and each uint8_t cast keeps
    // just the lowest byte. 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and alpha 0xFF.
    const auto argb = static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
            static_cast<uint8_t>(argb >> 24)};
}

// The medal skeleton in a page's "tb1", or null.
cc::Spine* medalOf(cc::UIBase* page) {
    cc::UIBase* holder = feature::find(page, UIFormAchievementd::kFormName, "tb1");
    if (!holder) return nullptr;
    // The medal is added without a name, so it is recognised by its type. Filling a page empties
    // this holder before it adds a medal, so there is one at most.
    for (engine::Node* child : holder->children()) {
        if (auto* spine = dynamic_cast<cc::Spine*>(child)) return spine;
    }
    return nullptr;
}

}  // namespace

UIFormAchievementd::UIFormAchievementd(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    initData();
    // The button callbacks hold a weak reference instead of this, so a call that comes after the
    // form is gone finds null and does nothing.
    cc::WeakNodeRef<UIFormAchievementd> self(this);
    for (const char* name : {"bt4", "bt5"}) {
        if (cc::UIBase* button = findChildByName(kFormName, name)) {
            button->setTouchEndCallback([self](cc::UIBase*) {
                if (UIFormAchievementd* form = self.get()) form->close();
            });
        }
    }
}

UIFormAchievementd::~UIFormAchievementd() = default;

void UIFormAchievementd::initData() {
    achievements_ = AchievementSystem::getInstance();
    rows_ = achievements_->rows;
    rowCount_ = rows_ ? static_cast<int>(rows_->size()) : 0;
    cc::UIBase* page = findChildByName(kFormName, "or2");
    page_ = page;
    // The resting place of both pages. Each slide starts and ends relative to it, so positions do
    // not drift however often the pages swap.
    if (page) pageOrigin_ = page->position();
    slideOffset_ = {kSlideDistance, 0};
    cc::UIBase* holder = findChildByName(kFormName, "or1");
    cc::UIBase* spare =
        holder ? cc::UIManager::getInstance()->createUIControlByName(kFormName, "or2", true) : nullptr;
    if (spare) {
        // The spare lies on the very spot of the visible page, so it has to stay transparent until
        // a slide fades it in. If it cannot be built, sparePage_ stays empty and slide() changes
        // the stage in place.
        spare->setOpacity(0);
        holder->addChild(spare);
        spare->setPosition(pageOrigin_);
    }
    sparePage_ = spare;
}

// Looked up anew from index_ on each call. Null stands for a missing table as well as an index
// outside it, and callers have to test for it.
const AchievementData* UIFormAchievementd::row() const {
    return rows_ ? at(*rows_, index_) : nullptr;
}

std::vector<cc::UIBase*> UIFormAchievementd::getRewardCells() const {
    std::vector<cc::UIBase*> cells;
    for (const auto& cell : rewardCells_) {
        // Cells that no longer exist are left out, so the result can be shorter than rewardCells_
        // and its positions need not match those of flights_.
        if (cc::UIBase* live = cell.get()) cells.push_back(live);
    }
    return cells;
}

cc::UIBase* UIFormAchievementd::pageOrForm(const char* element) {
    // The page in view is searched first because the spare is a copy with the same element names;
    // a search over the whole form could meet the spare's element instead. Buttons that are not on
    // the page are found by the second lookup.
    if (cc::UIBase* found = feature::find(page_.get(), kFormName, element)) return found;
    return findChildByName(kFormName, element);
}

void UIFormAchievementd::initUI(int index) {
    initUI(index, achievements_ ? achievements_->getInitStage(index) : 0);
}

void UIFormAchievementd::initUI(int index, int stage) {
    // shownStage_ is the stage being looked at and changes while browsing; entryStage_ is the one
    // in work and changes only with a claim. Both start equal. A stage out of range is not refused
    // here but clamped when the page is filled.
    index_ = index;
    shownStage_ = stage;
    entryStage_ = stage;
    initUI(page_.get(), false);
}

// Works for either page, while the buttons "bt1", "bt2" and "bt3" are looked up on the form and so
// always follow the page filled last.
void UIFormAchievementd::initUI(cc::UIBase* page, bool animateBar) {
    const AchievementData* data = row();
    if (!page || !data) {
        // No such achievement: nothing to show or claim.
        if (!data) engine::log::warn("achievement detail: no achievement %d in the table", index_);
        feature::show(findChildByName(kFormName, "bt3"), false);
        // The animated call comes from a claim, which has turned touch off. No bar will run on
        // this path, so touch has to be given back here or the form would stay dead.
        if (animateBar) setTouchEnable(true);
        return;
    }
    AchievementArchive archive;
    if (auto found = achievements_->archives.find(index_); found != achievements_->archives.end())
        archive = found->second;

    // The length of stageTexts3 decides how many stages can be browsed. Three texts give last = 2,
    // and a claim of stage 2, which raises both numbers to 3, is pulled back to 2 here. An empty
    // list gives -1; the max with 0 keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    const int last = static_cast<int>(data->stageTexts3.size()) - 1;
    shownStage_ = std::clamp(shownStage_, 0, std::max(last, 0));
    entryStage_ = std::clamp(entryStage_, 0, std::max(last, 0));
    const int shown = shownStage_;
    const bool rewarded = archive.rewardedStages.contains(shown);
    // archive.stage counts the reached stages, so stage n is reached when n < archive.stage. With
    // entry stage 2, archive.stage 3 and stages 0 and 1 rewarded, stage 1 shows in colour with its
    // date, stage 2 can be claimed and stage 3 is gray.
    const bool gray = !rewarded && shown != entryStage_;
    const bool claimable = shown == entryStage_ && !rewarded && shown < archive.stage;

    cc::WeakNodeRef<UIFormAchievementd> self(this);
    if (cc::UIBase* next = findChildByName(kFormName, "bt2")) {
        next->setVisible(shown < last);
        // The callback does not check the range itself: the button is hidden on the last stage,
        // and the refill clamps the number anyway.
        next->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormAchievementd* form = self.get()) {
                ++form->shownStage_;
                // The next stage comes in from the right, so both pages move by (-200, 0); going
                // back uses the offset as it is, (200, 0).
                form->slide({-form->slideOffset_.x, -form->slideOffset_.y});
            }
        });
    }
    if (cc::UIBase* previous = findChildByName(kFormName, "bt1")) {
        previous->setVisible(shown > 0);
        previous->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormAchievementd* form = self.get()) {
                --form->shownStage_;
                form->slide(form->slideOffset_);
            }
        });
    }

    const std::string* name = at(data->stageTexts4, shown);
    if (auto* title = feature::find<cc::UILabelBase>(page, kFormName, "tb2")) {
        if (name) title->setString(*name);
        if (const int64_t* colour = at(data->stageNumbers, shown)) {
            // Keeps the outline width the label has.
            if (engine::Label* label = title->getBaseLabel()) label->enableOutline(stageColor(*colour), -1);
        }
    }
    if (name) setText(page, "tb12", *name);
    if (auto* icon = feature::find<cc::UIAniBox>(page, kFormName, "or5")) {
        if (const cc::AnimationID* detail = at(data->stageIcons5, shown)) icon->setAnimationID(*detail);
        icon->setVisible(!gray);
    }
    feature::show(feature::find(page, kFormName, "or9"), gray);
    if (const std::string* text = at(data->stageTexts3, shown)) setText(page, "tb3", *text);

    // Reward cells, centred 100 apart.
    rewardCells_.clear();
    // Both lists describe the page filled last. During a slide that is already the spare, which
    // becomes page_ when the slide ends.
    flights_.clear();
    if (cc::UIBase* container = feature::find(page, kFormName, "tb6")) {
        // A page is filled again and again, after a claim for instance, and would otherwise pile
        // up cells.
        container->removeChildren();
        static const std::vector<Goods> kNone;
        const std::vector<Goods>* rewards = at(data->stageRewards, shown);
        const std::vector<Goods>& goods = rewards ? *rewards : kNone;
        const int k = static_cast<int>(goods.size());
        cc::UIManager* ui = cc::UIManager::getInstance();
        for (int i = 0; i < k; ++i) {
            cc::UIBase* cell = ui->createUIControlByName(kFormName, "or7", true);
            // A cell that cannot be built leaves its place empty: i and k go on counting it, so
            // the others keep their positions.
            if (!cell) continue;
            const Goods& reward = goods[static_cast<size_t>(i)];
            const ItemData* item = feature::itemRow(reward.id);
            const cc::AnimationID icon = item ? item->icon : cc::AnimationID();
            if (auto* box = feature::find<cc::UIAniBox>(cell, kFormName, "tb10")) box->setAnimationID(icon);
            setText(cell, "tb11", "x" + std::to_string(reward.count));
            feature::show(feature::find(cell, kFormName, "or8"), rewarded);
            container->addChild(cell);
            // Three rewards stand at -100, 0 and 100, two at -50 and 50, and a single one at 0.
            cell->setPosition(
                kCellSpacing * static_cast<float>(i) - kCellSpacing / 2 * static_cast<float>(k - 1), 0);
            const engine::Vec2 world = container->toWorld(cell->position());
            rewardCells_.emplace_back(cell);
            flights_.push_back(
                {icon, reward.count, static_cast<int>(world.x), static_cast<int>(world.y), container, cell});
        }
    }

    // The medal: the stage's rank, with the achievement's medal icon in its badge slot.
    if (cc::UIBase* holder = feature::find(page, kFormName, "tb1")) {
        holder->removeChildren();
        if (cc::Spine* medal = cc::Spine::create(gray ? "madel_gray" : "madel", "")) {
            // Animations count ranks from 1, stages from 0: stage 0 loops "rank_1".
            medal->setAnimation(0, "rank_" + std::to_string(shown + 1), true);
            if (auto* badge = cc::UIManager::getInstance()->createUIControlByName<cc::UIAniBox>(
                    kFormName, "tb1", false)) {
                badge->setAnimationID(gray ? data->icon2 : data->icon3);
                badge->setPosition(0, 0);
                medal->addSlotChild(kBadgeSlot, badge);
            }
            holder->addChild(medal, kMedalZOrder);
            medal->setPosition(0, 0);
        }
    }

    if (auto* date = feature::find<cc::UILabelBase>(page, kFormName, "tb4")) {
        if (const int* day = at(archive.stageDays, shown); day && shown < archive.stage) {
            int year = 0, month = 0, dayOfMonth = 0;
            // The year comes back as years since 1900 and the month counted from 0, hence the
            // additions below: 121, 7 and 15 print as "2021-8-15", without leading zeros.
            Tools::days2Date(year, month, dayOfMonth, *day);
            char text[48];
            std::snprintf(text, sizeof text, "%d-%d-%d", year + 1900, month + 1, dayOfMonth);
            date->setString(text);
        }
        date->setVisible(rewarded);
    }

    if (cc::UIBase* claimButton = findChildByName(kFormName, "bt3")) {
        claimButton->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormAchievementd* form = self.get()) form->claim();
        });
        // While the bar is going to fill, the button stays hidden even for a claimable stage;
        // fillProgress shows it once the bar has arrived.
        claimButton->setVisible(claimable && !animateBar);
    }

    fillProgress(page, archive, *data, animateBar);
}

void UIFormAchievementd::fillProgress(cc::UIBase* page, const AchievementArchive& archive,
                                      const AchievementData& data, bool animateBar) {
    const int shown = shownStage_;
    const bool rewarded = archive.rewardedStages.contains(shown);
    const bool claimable = shown == entryStage_ && !rewarded && shown < archive.stage;
    const int* limit = at(data.thresholds, shown);
    const int threshold = limit ? *limit : 0;
    // A stage other than the entry stage shows no progress, a reached one shows its full
    // threshold, and the one in work shows archive.extra. With threshold 50 and extra 20 the bar
    // stands at 40 percent and the text reads "20 / 50".
    const int value = shown != entryStage_ ? 0 : (shown < archive.stage ? threshold : archive.extra);
    // A stage without a threshold counts as full (no division by zero).
    const float percent =
        threshold > 0 ? static_cast<float>(value) * 100.0f / static_cast<float>(threshold) : 100.0f;
    feature::show(feature::find(page, kFormName, "or3"), !rewarded);
    feature::show(feature::find(page, kFormName, "tb9"), !rewarded);
    auto* bar = feature::find<LocalProgressBar>(page, kFormName, "tb7");
    const std::string finalText = format("%d / %d", std::min(value, threshold), threshold);
    // Without a bar there is nothing to wait for, so the end of the animation, button and touch,
    // is settled at once.
    if (!bar) {
        setText(page, "tb9", finalText);
        if (animateBar) {
            feature::show(findChildByName(kFormName, "bt3"), claimable);
            setTouchEnable(true);
        }
        return;
    }
    bar->setVisible(!rewarded);
    if (!animateBar) {
        bar->setPercent(percent, false);
        setText(page, "tb9", finalText);
        return;
    }
    animatedPercent_ = 0;
    cc::WeakNodeRef<UIFormAchievementd> self(this);
    cc::WeakNodeRef<cc::UIBase> pageRef(page);
    // Everything the steps need is captured by value, so the run ends on the numbers it began
    // with. For 40 percent each call adds 0.5; after ten calls the bar is at 5 percent and, with
    // threshold 50, the text shows "2 / 50". A target of 0 percent finishes on the first call.
    bar->setRefreshFunc([self, pageRef, percent, threshold, finalText, claimable](LocalProgressBar* b) {
        UIFormAchievementd* form = self.get();
        cc::UIBase* shownPage = pageRef.get();
        // With the form or the page gone the bar drops its own callback, so it does not keep
        // running for nothing.
        if (!form || !shownPage) {
            b->setRefreshFunc({});
            return;
        }
        form->animatedPercent_ = std::min(form->animatedPercent_ + percent / kBarFrames, percent);
        if (form->animatedPercent_ < percent) {
            b->setPercent(form->animatedPercent_, false);
            const int shownValue =
                static_cast<int>(form->animatedPercent_ * static_cast<float>(threshold) / 100.0f);
            setText(shownPage, "tb9", format("%d / %d", std::min(shownValue, threshold), threshold));
            return;
        }
        b->setPercent(percent, false);
        setText(shownPage, "tb9", finalText);
        feature::show(form->findChildByName(kFormName, "bt3"), claimable);
        form->setTouchEnable(true);
        // This comes last because dropping the function can destroy its captures, which the lines
        // above still read.
        b->setRefreshFunc({});
    });
}

// Expects shownStage_ to hold the new stage already. The offset is the way both pages travel, not
// the side the new one comes from.
void UIFormAchievementd::slide(engine::Vec2 offset) {
    cc::UIBase* page = page_.get();
    cc::UIBase* spare = sparePage_.get();
    if (!page || !spare) {
        // Without a second page the stage changes in place.
        initUI(page, false);
        return;
    }
    // A move left over from an earlier slide would carry the spare away from its new starting
    // point.
    spare->stopActions();
    // For an offset of (-200, 0) the spare starts 200 to the right of the origin and ends exactly
    // on it. The page going out ends 200 to the left and gets its place back here when its own
    // turn as spare comes.
    spare->setPosition(pageOrigin_ - offset);
    initUI(spare, false);
    // A tap during the slide would change shownStage_ and fill a page before the swap. Touch
    // returns after 0.2 seconds of movement and 0.3 seconds of settling.
    setTouchEnable(false);
    cc::WeakNodeRef<UIFormAchievementd> self(this);
    run(act::sequence({act::spawn({act::targeted(page, act::spawn({act::fadeOut(kSlideSeconds),
                                                                   act::moveBy(kSlideSeconds, offset)})),
                                   act::targeted(spare, act::spawn({act::fadeIn(kSlideSeconds),
                                                                    act::moveBy(kSlideSeconds, offset)}))}),
                       act::delay(kSlideSettle), act::call([self] {
                           UIFormAchievementd* form = self.get();
                           if (!form) return;
                           // Swapped only after the movement, so that page_ names the page in view
                           // again and the transparent one is free for the next slide.
                           std::swap(form->page_, form->sparePage_);
                           form->setTouchEnable(true);
                       })}));
}

void UIFormAchievementd::claim() {
    const AchievementData* data = row();
    if (!data) return;
    feature::show(findChildByName(kFormName, "bt3"), false);
    const int stage = shownStage_;
    const auto found = achievements_->archives.find(index_);
    // Only a reached stage that was not yet claimed pays out (a second tap pays nothing).
    if (found == achievements_->archives.end() || stage >= found->second.stage ||
        found->second.rewardedStages.contains(stage))
        return;
    const std::vector<Goods>* rewards = at(data->stageRewards, stage);
    const std::vector<Goods> goods = rewards ? *rewards : std::vector<Goods>{};

    // The record and the rewards in one step: nothing claimed can be lost to a form closed mid-way.
    achievements_->addRewardGet(index_, stage);
    UserManager* user = UserManager::getInstance();
    for (const Goods& reward : goods) {
        // A reward that isGrantable turns down is not added to the player, though it has its cell
        // on the page like the others.
        if (isGrantable(reward)) user->addItem(reward.id, reward.count);
    }

    // Both stage numbers move on together, so the following stage becomes the one in work. The
    // page itself still shows the claimed stage until it is filled again.
    const int last = static_cast<int>(data->stageTexts3.size()) - 1;
    ++shownStage_;
    ++entryStage_;
    claimed_ = true;
    setTouchEnable(false);
    cc::WeakNodeRef<UIFormAchievementd> self(this);
    // The medal moves on only for stages 0 to 8 that have a successor. From stage 9 on the page is
    // filled again without a move; if a further stage exists, the page then shows that one.
    if (stage < kLastAnimatedStage && stage < last) {
        run(act::sequence({act::delay(kClaimDelay), act::call([self] {
                               if (UIFormAchievementd* form = self.get()) {
                                   form->runGetGiftAction([self] {
                                       if (UIFormAchievementd* live = self.get()) live->runTransition();
                                   });
                               }
                           })}));
        return;
    }
    // The last stage: no move to a next rank; the page stays on it, now claimed.
    runGetGiftAction([self] {
        if (UIFormAchievementd* form = self.get()) {
            form->initUI(form->page_.get(), false);
            form->setTouchEnable(true);
        }
    });
}

void UIFormAchievementd::runTransition() {
    for (const char* element : kTransitionElements)
        cc::UIEditorActions::runBy(pageOrForm(element), kHideActionId, nullptr, -1);
    cc::Spine* medal = medalOf(page_.get());
    // shownStage_ has already been raised, so after a claim of stage 0 it is 1 and the move is
    // "rank_1_2", starting from the "rank_1" still in view.
    const std::string move = "rank_" + std::to_string(shownStage_) + "_" + std::to_string(shownStage_ + 1);
    if (!medal || !medal->findAnimation(move) || !medal->findEventData(kShowUpEvent)) {
        // Nothing will announce "show_up": the page comes back at once.
        for (const char* element : kTransitionElements)
            cc::UIEditorActions::runBy(pageOrForm(element), kShowActionId, nullptr, -1);
        // The animated fill also brings touch back, so this way out leaves the form in the same
        // state as the medal's move does.
        initUI(page_.get(), true);
        return;
    }
    medal->setAnimation(0, move, false);
    cc::WeakNodeRef<UIFormAchievementd> self(this);
    // The skeleton may report other events during the move; only "show_up" brings the elements
    // back and fills the page for the new stage.
    medal->setEventNameListener([self](cc::TrackEntry*, const char* name) {
        UIFormAchievementd* form = self.get();
        if (!form || !name || std::string(name) != kShowUpEvent) return;
        for (const char* element : kTransitionElements)
            cc::UIEditorActions::runBy(form->pageOrForm(element), kShowActionId, nullptr, -1);
        form->initUI(form->page_.get(), true);
    });
}

void UIFormAchievementd::runGetGiftAction(std::function<void()> done) {
    std::vector<cc::UIBase*> cells = getRewardCells();
    if (cells.empty()) {
        if (done) done();
        return;
    }
    bool ticked = false;
    for (cc::UIBase* cell : cells) {
        cc::UIBase* tick = cell->findChildByName(kFormName, "or8");
        // A tick already in view belongs to a reward claimed before. If no cell gets a new tick,
        // no icons fly and done runs straight away.
        if (!tick || tick->isVisible()) continue;
        tick->setVisible(true);
        cc::UIEditorActions::runBy(tick, kTickActionId, nullptr, -1);
        ticked = true;
    }
    if (ticked) {
        comeupAllIcon(std::move(done));
    } else if (done) {
        done();
    }
}

void UIFormAchievementd::comeupAllIcon(std::function<void()> done) {
    auto* flyer = feature::find<cc::UIAniBox>(this, kFormName, "or10");
    if (!flyer || flights_.empty()) {
        if (done) done();
        return;
    }
    // The wrapper and the call action hold copies of finish. They share this one function object,
    // so whichever copy runs first empties it for all.
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    auto finish = [pending] {
        if (!*pending) return;
        // Taken out before the call, so that done cannot run again even if it leads back to
        // finish.
        std::function<void()> once = std::move(*pending);
        *pending = nullptr;
        once();
    };
    for (size_t i = 0; i < flights_.size(); ++i) {
        const FlightRecord& record = flights_[i];
        flyer->setAnimationID(record.icon);
        setText(this, "tb14", "x" + std::to_string(record.count));
        const bool lastRecord = i + 1 == flights_.size();
        cc::ActionWrapper wrapper;
        if (lastRecord) {
            // Hangs finish behind the last record's action, so done waits for that rise to end.
            // The other records run without a wrapper.
            wrapper = [finish](engine::Action* action) -> engine::Action* {
                if (!action) return nullptr;
                return act::sequence({action, act::call(finish)});
            };
        }
        const bool running = cc::UIEditorActions::runBy(flyer, kIconRiseActionId, wrapper, -1);
        // An icon rise that cannot run ends the flight at once.
        if (lastRecord && !running) finish();
    }
}

void UIFormAchievementd::close() {
    // Without a claim nothing in the list has changed, and its rebuild is spared.
    if (claimed_) cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kRefreshBroadcast, true);
    runOutAction();
}

}  // namespace orv
