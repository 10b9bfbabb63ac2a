/*
 * Shows two ranked lists in turn, with scroll buttons that fade in over them. continueEnter or
 * switchList asks LeaderboardSystem for data, and the broadcast handlers then build a list on its
 * first arrival and refresh it on later ones. selection_ says which list is in front and the two
 * built flags which of them exist; entering and switching use both to decide whether the loading
 * node shows. Scroll events of a built list drive the buttons, and a countdown that scrolling
 * restarts hides them again.
 */
#include "forms/feature/UIFormLeaderBoard.h"

#include <vector>

#include "app/config/RemoteConfig.h"
#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureLookups.h"
#include "forms/feature/LeaderBoardItem.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"

namespace orv {

namespace act = engine::act;

namespace {

// The flag means the same throughout the form: true is global, false country. Callers ask again
// whenever they need the entries instead of keeping the reference.
const std::vector<LeaderBoardUserInfo>& entriesOf(bool global) {
    const LeaderboardSystem* board = LeaderboardSystem::getInstance();
    return global ? board->getAllUserInfo() : board->getCountryUserInfo();
}

}  // namespace

UIFormLeaderBoard::UIFormLeaderBoard(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // Comes first among the set-up steps, because the later ones and their callbacks use the nodes
    // it looks up.
    initBase();
    initBtn();
    initCheckBox();
    registRefershFunc();
}

UIFormLeaderBoard::~UIFormLeaderBoard() = default;

void UIFormLeaderBoard::initBase() {
    globalList_ = feature::find<cc::UIListView>(this, kFormName, "tb1");
    countryList_ = feature::find<cc::UIListView>(this, kFormName, "tb11");
    loading_ = findChildByName(kFormName, "or16");
    topButton_ = findChildByName(kFormName, "bt3");
    bottomButton_ = findChildByName(kFormName, "bt4");
    LeaderboardSystem* board = LeaderboardSystem::getInstance();
    const bool open = board->leaderboardOpen();
    const bool remote = board->leaderboardRemoteOpen();
    const bool net = board->hasNetwork();
    if (auto* level = feature::find<cc::UILabelBase>(this, kFormName, "tb12"))
        level->setString(static_cast<int>(RemoteConfig::getRemoteConfig("show_leaderboard").level));
    // The three conditions exclude one another, so at most one notice shows; with all three values
    // true none does.
    feature::show(findChildByName(kFormName, "or19"), remote && !open);
    feature::show(findChildByName(kFormName, "or20"), open && remote && !net);
    feature::show(findChildByName(kFormName, "or21"), !remote);
}

void UIFormLeaderBoard::initBtn() {
    cc::WeakNodeRef<UIFormLeaderBoard> self(this);
    if (cc::UIBase* top = topButton_.get()) {
        // Opacity and touch are set here but not the visible flag. hideDoubleBtnNow clears that on
        // entering, and showDoubleBtn fades in only buttons that are not visible.
        top->setOpacity(0);
        top->setTouchEnable(false);
        top->setTouchEndCallback([self](cc::UIBase*) {
            UIFormLeaderBoard* form = self.get();
            if (!form) return;
            form->scrollBuiltListsTo(0);
            if (cc::UIBase* button = form->topButton_.get()) form->hide(button, false);
        });
    }
    if (cc::UIBase* bottom = bottomButton_.get()) {
        bottom->setOpacity(0);
        bottom->setTouchEnable(false);
        bottom->setTouchEndCallback([self](cc::UIBase*) {
            UIFormLeaderBoard* form = self.get();
            if (!form) return;
            form->scrollBuiltListsTo(100);
            if (cc::UIBase* button = form->bottomButton_.get()) form->hide(button, false);
        });
    }
}

// Moves both lists, not just the one in front, and skips one not built yet; 0 is the top and 100
// the bottom.
void UIFormLeaderBoard::scrollBuiltListsTo(float percent) {
    if (globalBuilt_) {
        if (cc::UIListView* list = globalList_.get()) list->scrollToPercent(percent, scrollTime_, true);
    }
    if (countryBuilt_) {
        if (cc::UIListView* list = countryList_.get()) list->scrollToPercent(percent, scrollTime_, true);
    }
}

void UIFormLeaderBoard::initCheckBox() {
    auto* country = feature::find<LocalCheckBox>(this, kFormName, "bt1");
    auto* global = feature::find<LocalCheckBox>(this, kFormName, "bt2");
    // Set before the handlers are attached, so the starting state does not run them.
    if (country) country->setChecked(!selection_);
    if (global) global->setChecked(selection_);
    // Each handler sets the other box to the opposite state, so with one box missing none is
    // attached and the selection stays global.
    if (!country || !global) return;
    cc::WeakNodeRef<UIFormLeaderBoard> self(this);
    cc::WeakNodeRef<LocalCheckBox> countryRef(country);
    cc::WeakNodeRef<LocalCheckBox> globalRef(global);
    country->changeDelegate += [self, countryRef, globalRef](cc::UIBase*) {
        UIFormLeaderBoard* form = self.get();
        LocalCheckBox* c = countryRef.get();
        LocalCheckBox* g = globalRef.get();
        if (!form || !c || !g) return;
        // Checking the country box makes selection_ false, which unchecks the global box and
        // brings the country list forward. The false passed to switchList lets it ask for a list
        // not built yet.
        form->selection_ = !c->isChecked();
        g->setChecked(form->selection_);
        form->switchList(form->selection_, false);
        g->setTouchEnable(form->selection_);
    };
    global->changeDelegate += [self, countryRef, globalRef](cc::UIBase*) {
        UIFormLeaderBoard* form = self.get();
        LocalCheckBox* c = countryRef.get();
        LocalCheckBox* g = globalRef.get();
        if (!form || !c || !g) return;
        form->selection_ = g->isChecked();
        c->setChecked(!form->selection_);
        form->switchList(form->selection_, false);
        c->setTouchEnable(!form->selection_);
    };
}

void UIFormLeaderBoard::registRefershFunc() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::WeakNodeRef<UIFormLeaderBoard> self(this);
    for (const bool global : {true, false}) {
        ui->registerUIRefreshFunctionWithName(
            global ? kGlobalBroadcast : kCountryBroadcast, this, [self, global] {
                UIFormLeaderBoard* form = self.get();
                if (!form) return;
                const bool built = global ? form->globalBuilt_ : form->countryBuilt_;
                cc::UIListView* list = global ? form->globalList_.get() : form->countryList_.get();
                if (built && list) {
                    // The count must follow the new entries before the refresh: 50 entries give 52
                    // rows.
                    list->setItemPoolAllShowCount(static_cast<int>(entriesOf(global).size()) + kBlankRows);
                    list->forceRefreshInPoolMode();
                } else {
                    // With no entries buildList leaves the list unbuilt, and the next broadcast
                    // tries again.
                    form->buildList(global);
                }
                // Hidden even when nothing was built, so an empty answer does not leave the
                // loading node up.
                form->setLoadingVisible(false);
            });
    }
}

void UIFormLeaderBoard::enableCloseBtn(bool show) {
    if (cc::UIBase* close = findChildByName(kFormName, "bt5")) {
        close->setVisible(show);
        close->setTouchEnable(show);
    }
}

void UIFormLeaderBoard::enterForm() {
    LeaderboardSystem* board = LeaderboardSystem::getInstance();
    // Nothing is requested and neither list is touched in this case; the notices set in initBase
    // stand.
    if (!board->leaderboardOpen() || !board->hasNetwork()) return;
    UserManager* user = UserManager::getInstance();
    if (!board->getFirstPopNickName() && !user->isFirstPopForm(FormTypeNickName)) {
        // Recorded before the pop-up, so the prompt is tried once even if it cannot be built.
        user->setFirstPopForm(FormTypeNickName, true);
        if (cc::UIBase* prompt = cc::UIManager::getInstance()->popUpFormByName("edit_name", false)) {
            cc::WeakNodeRef<UIFormLeaderBoard> self(this);
            prompt->onExitDelegate += [self](cc::UIBase*) {
                if (UIFormLeaderBoard* form = self.get()) form->continueEnter();
            };
            // The exit callback carries on from here; without this return continueEnter would run
            // twice.
            return;
        }
        // A prompt that cannot be built counts as closed.
    }
    continueEnter();
}

void UIFormLeaderBoard::continueEnter() {
    // Only the global flag counts: once that list is built, entering again sends no request. A
    // country list still missing is asked for by switchList.
    if (!globalBuilt_) LeaderboardSystem::getInstance()->updateUserInfo();
    feature::show(globalList_.get(), selection_);
    feature::show(countryList_.get(), !selection_);
    setLoadingVisible(!(selection_ ? globalBuilt_ : countryBuilt_));
    hideDoubleBtnNow();
}

void UIFormLeaderBoard::switchList(bool global, bool withoutPull) {
    feature::show(globalList_.get(), global);
    feature::show(countryList_.get(), !global);
    const bool built = global ? globalBuilt_ : countryBuilt_;
    setLoadingVisible(!built);
    if (!built && !withoutPull) {
        LeaderboardSystem* board = LeaderboardSystem::getInstance();
        if (global) {
            board->pullGlobalInfo();
        } else {
            board->pullLocalInfo();
        }
    }
    // The buttons followed the scrolling of the list just left.
    hideDoubleBtnNow();
}

// Builds without looking at the built flag, which the broadcast handler tests before it calls
// buildList.
void UIFormLeaderBoard::initGlobalList() {
    buildList(true);
}

void UIFormLeaderBoard::initLocalList() {
    buildList(false);
}

void UIFormLeaderBoard::buildList(bool global) {
    cc::UIListView* list = global ? globalList_.get() : countryList_.get();
    const std::vector<LeaderBoardUserInfo>& entries = entriesOf(global);
    if (!list) {
        engine::log::warn("leaderboard: no list \"%s\"", global ? "tb1" : "tb11");
        return;
    }
    // The built flag stays false, so the list still counts as awaited.
    if (entries.empty()) return;
    // Twelve nodes serve all the rows, so each fill must set the visibility too: a node hidden as
    // a blank row may come back for an entry. With 50 entries the indexes 50 and 51 lie past the
    // end and are hidden.
    list->setUseItemPoolMode(
        true, true, kPoolSize, static_cast<int>(entries.size()) + kBlankRows,
        [] { return static_cast<engine::Node*>(LeaderBoardItem::create()); },
        [global](engine::Node* node, int index) {
            if (!node) return;
            // The entries are read as the row is filled, so a refresh shows the latest list.
            const std::vector<LeaderBoardUserInfo>& now = entriesOf(global);
            auto* item = dynamic_cast<LeaderBoardItem*>(node);
            if (item && index >= 0 && static_cast<size_t>(index) < now.size()) {
                item->initWith(now[static_cast<size_t>(index)]);
                item->setVisible(true);
            } else {
                node->setVisible(false);
            }
        },
        0);
    list->jumpToPercent(0);
    (global ? globalBuilt_ : countryBuilt_) = true;
    cc::WeakNodeRef<UIFormLeaderBoard> self(this);
    cc::WeakNodeRef<cc::UIListView> listRef(list);
    list->addEventListener([self, listRef](engine::ui::Scroller*, engine::ui::ScrollEvent event) {
        UIFormLeaderBoard* form = self.get();
        cc::UIListView* shown = listRef.get();
        if (!form || !shown) return;
        // ContainerMoved can only hide a button, at its own end of the list; Scrolling brings both
        // up.
        if (event == engine::ui::ScrollEvent::ContainerMoved) form->onListMoved(shown, false);
        if (event == engine::ui::ScrollEvent::Scrolling) form->onListMoved(shown, true);
    });
}

void UIFormLeaderBoard::onListMoved(cc::UIListView* list, bool scrolling) {
    engine::ui::Panel* inner = list->getInnerContainer();
    if (!inner) return;
    // The inner container's y is 0 at the bottom of the list and the view height minus the content
    // height at the top. With a content of 1000 in a view of 400 it runs from -600 to 0: 0 or more
    // hides the bottom button, -600 or less the top one.
    const float y = inner->position().y;
    const float contentHeight = inner->contentSize().height;
    const float viewHeight = list->contentSize().height;
    if (!scrolling) {
        if (y >= 0) {
            if (cc::UIBase* bottom = bottomButton_.get()) hide(bottom, false);
        } else if (-y >= contentHeight - viewHeight) {
            if (cc::UIBase* top = topButton_.get()) hide(top, false);
        }
        return;
    }
    // Positions past either end do not count. A list shorter than its view never qualifies: 300 in
    // a view of 400 gives a limit of -100, while -y is at least 0.
    if (y <= 0 && -y <= contentHeight - viewHeight) showDoubleBtn();
}

void UIFormLeaderBoard::setLoadingVisible(bool visible) {
    feature::show(loading_.get(), visible);
}

void UIFormLeaderBoard::showDoubleBtn() {
    // Each call puts the countdown back to three seconds; a timer already running reads this field
    // and needs no restart.
    remainingShowTime_ = showTime_;
    cc::UIBase* top = topButton_.get();
    cc::UIBase* bottom = bottomButton_.get();
    // A visible button is left alone, as show would start its fade anew at each scroll event.
    if (top && !top->isVisible()) showTop();
    if (bottom && !bottom->isVisible()) showBottom();
    if (isScheduled(kButtonTimerKey)) return;
    schedule(
        kButtonTimerKey,
        [this](float dt) {
            // At 0.05 seconds a tick, three seconds last about 60 ticks. Subtracting the real dt
            // keeps the time right when ticks come late.
            remainingShowTime_ -= dt;
            if (remainingShowTime_ > 0) return;
            remainingShowTime_ = 0;
            unschedule(kButtonTimerKey);
            hideTop(true);
            hideBottom(true);
        },
        kButtonTimerInterval);
}

void UIFormLeaderBoard::show(cc::UIBase* button) {
    // Stops a fade-out still under way, whose last step would make the button invisible again.
    button->stopActions();
    button->setVisible(true);
    // Touch waits for the end of the fade-in, so a button that is hardly visible cannot be
    // pressed.
    button->setTouchEnable(false);
    cc::WeakNodeRef<cc::UIBase> ref(button);
    button->run(act::sequence({act::fadeIn(fadeTime_), act::call([ref] {
                                   if (cc::UIBase* shown = ref.get()) shown->setTouchEnable(true);
                               })}));
}

void UIFormLeaderBoard::hide(cc::UIBase* button, bool animated) {
    // Drops a fade-in still under way, whose last step would turn touch back on.
    button->stopActions();
    if (!animated) {
        button->setOpacity(0);
        button->setTouchEnable(false);
        button->setVisible(false);
        return;
    }
    // Touch goes at once, but the button stays visible until the fade is over, or the fade would
    // not be seen.
    button->setTouchEnable(false);
    cc::WeakNodeRef<cc::UIBase> ref(button);
    button->run(act::sequence({act::fadeOut(fadeTime_), act::call([ref] {
                                   if (cc::UIBase* hidden = ref.get()) {
                                       hidden->setTouchEnable(false);
                                       hidden->setVisible(false);
                                   }
                               })}));
}

void UIFormLeaderBoard::showTop() {
    if (cc::UIBase* top = topButton_.get()) show(top);
}

void UIFormLeaderBoard::showBottom() {
    if (cc::UIBase* bottom = bottomButton_.get()) show(bottom);
}

void UIFormLeaderBoard::hideTop(bool animated) {
    if (cc::UIBase* top = topButton_.get()) hide(top, animated);
}

void UIFormLeaderBoard::hideBottom(bool animated) {
    if (cc::UIBase* bottom = bottomButton_.get()) hide(bottom, animated);
}

void UIFormLeaderBoard::hideDoubleBtnNow() {
    // The timer goes too, or it would later start a fade on buttons already hidden; the next
    // showDoubleBtn schedules a new one.
    if (isScheduled(kButtonTimerKey)) {
        remainingShowTime_ = 0;
        unschedule(kButtonTimerKey);
    }
    hideBottom(false);
    hideTop(false);
}

}  // namespace orv
