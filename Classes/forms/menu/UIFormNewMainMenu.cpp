/*
 * Builds the paged main menu and links its pages. On entering the stage it creates the five page
 * forms, hands their pages to the pager, picks the opening page, registers the red-dot refreshes
 * and finally gives the map page its hooks. After that the pager's callbacks drive the pages:
 * leaving one calls its exitForm, entering one updates currentPage_ and calls its enterForm. Touch
 * on the whole menu goes through a counter, so that overlapping locks do not release each other.
 */
#include "forms/menu/UIFormNewMainMenu.h"

#include "engine/core/actions/act.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormChallenge.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/feature/UIFormDTimeMission.h"
#include "forms/menu/CXPage.h"
#include "forms/menu/CXPageDelegate.h"
#include "forms/menu/CXPageView.h"
#include "forms/menu/MapFormCommon.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/TopUINavigationBar.h"
#include "forms/menu/UIFormMainMenu.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/AchievementSystem.h"
#include "player/ChallengeSystem.h"
#include "player/MissionSystem.h"

namespace orv {

namespace act = engine::act;

UIFormNewMainMenu::UIFormNewMainMenu(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    checkData();
}

UIFormNewMainMenu::~UIFormNewMainMenu() = default;

void UIFormNewMainMenu::checkData() {
    if (!menu::achievementsOpen()) return;
    AchievementSystem* achievements = AchievementSystem::getInstance();
    const int delta = achievements->getContinueLoginInDaysDelta();
    std::vector<AchievementToast> reached;
    // The check also protects back(), which must not be called on an empty list.
    achievements->checkStage(15, delta, reached);
    // The toast shows the last stage reached.
    if (!reached.empty()) UIFormAchievements::popUp(reached.back());
}

void UIFormNewMainMenu::onStageEnter() {
    cc::UICustomBase::onStageEnter();
    initPageName();
    initPage();
    initUIRefreshFunc();
    // Must come after initPage, since it needs both the map page in pages_ and the pager.
    hookMapPage();
}

void UIFormNewMainMenu::initUI() {
    initPageName();
    initPage();
    initUIRefreshFunc();
}

void UIFormNewMainMenu::initPageName() {
    // The order is part of the contract: initPage uses the page type as the index, so each name
    // must stand at the position of its MainSceneUIType value, with "map" at index 2.
    pageNames_ = {"shop", "achieve", "map", "top_player", "chanllenge"};
}

CXPageDelegate* UIFormNewMainMenu::getPage(int type) const {
    // Uses find and not the index operator, so asking for a page that was not created gives null
    // and adds no entry.
    auto it = pages_.find(type);
    return it == pages_.end() ? nullptr : it->second;
}

void UIFormNewMainMenu::initPage() {
    cc::UIBase* barNode = findChildByName(kFormName, "or1");
    if (!pager_) {
        pager_ = CXPageView::create();
        if (!pager_) return;
        addChild(pager_);
    }
    pager_->initNavigationBar(new TopUINavigationBar(barNode));

    cc::UIManager* ui = cc::UIManager::getInstance();
    for (int type = MAIN_SCENE_UI_SHOP; type <= MAIN_SCENE_UI_CHALLENGE; ++type) {
        cc::UIBase* form = ui->createFormByName(pageNames_[type], type == MAIN_SCENE_UI_MAP);
        auto* page = dynamic_cast<CXPageDelegate*>(form);
        // A form that could not be created or is no page leaves its type out of pages_; getPage
        // then returns null, which the callers test for.
        if (!page) continue;
        pages_[type] = page;
        page->enableCloseBtn(false);
        if (CXPage* made = page->createPage()) pager_->addPage(made);
    }

    // The daily challenge's return state: a challenge level was started from the calendar (read
    // once), or a completed month's trophy waits.
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    // Copied before the flag is cleared, because the value is needed twice below: for the opening
    // page and for the choice of animation.
    const bool playedChallenge = challenge->isChallengeLevel;
    challenge->isChallengeLevel = false;
    const bool trophyWaits = challenge->savedPage.isSet();
    // Either reason opens the challenge page; with neither, the menu opens on the map.
    currentPage_ = playedChallenge || trophyWaits ? MAIN_SCENE_UI_CHALLENGE : MAIN_SCENE_UI_MAP;
    pager_->showPage(static_cast<MainSceneUIType>(currentPage_), true);

    // Both handlers are added after the opening showPage, so they do not see page events raised
    // during that call. This is why currentPage_ is set by hand above.
    pager_->_pageLeftDelegate += [this](int page) {
        if (CXPageDelegate* left = getPage(page)) left->exitForm();
    };
    pager_->_pageEnteredDelegate += [this](int page) {
        currentPage_ = page;
        if (CXPageDelegate* entered = getPage(page)) entered->enterForm();
    };

    // The challenge page's finish animation after a challenge level (then the time-limited mission
    // check), or its trophy animation with touch locked until it ends.
    auto* calendar = dynamic_cast<UIFormChallenge*>(getPage(MAIN_SCENE_UI_CHALLENGE));
    if (!calendar) return;
    cc::WeakNodeRef<UIFormNewMainMenu> self(this);
    // A level just played comes first: if a trophy is waiting as well, only the finish animation
    // is started here. Both callbacks hold the menu weakly, as they run when the animation reports
    // back.
    if (playedChallenge) {
        calendar->showFinishAni(this, [self] {
            if (UIFormNewMainMenu* menu = self.get()) menu->checkTimeLimitMission();
        });
    } else if (trophyWaits) {
        // This lock is paired with the release in the trophy callback, which has to arrive for the
        // menu to take touches again.
        setCustomTouchEnable(false);
        calendar->showTrophyAni([self] {
            if (UIFormNewMainMenu* menu = self.get()) menu->setCustomTouchEnable(true);
        });
    }
}

void UIFormNewMainMenu::checkTimeLimitMission() {
    MissionSystem* missions = MissionSystem::getInstance();
    // A mission that was running when the level began still counts after its window has closed;
    // the method stops only when neither holds.
    if (!mapform::timeMissionWindowOpen() && !missions->tRunningAtLevelStart) return;
    if (missions->tListType != 0) return;
    if (auto* map = dynamic_cast<UIFormMainMenu*>(getPage(MAIN_SCENE_UI_MAP)))
        if (map->_missionPanel) map->_missionPanel->setTimeLimitMissionVisible(false);
    cc::UIBase* shown = cc::UIManager::getInstance()->popUpFormByName(UIFormDTimeMission::kFormName, false);
    if (auto* mission = dynamic_cast<UIFormDTimeMission*>(shown)) mission->switchState(true);
    // The start time is cleared before saving, so the saved state already holds the zero.
    missions->tStartTime = 0;
    missions->saveTimeLimitMission();
}

void UIFormNewMainMenu::initUIRefreshFunc() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    auto achievementDot = [this] {
        menu::setVisible(findChildByName(kFormName, "or4"), menu::achievementRewardWaiting());
    };
    // Each dot function is run once by hand before it is registered, so the dots are right from
    // the start and not only after the first refresh.
    achievementDot();
    ui->registerUIRefreshFunctionWithName("RefreshUIAchieve", this, achievementDot);
    auto challengeDot = [this] {
        if (auto* calendar = dynamic_cast<UIFormChallenge*>(getPage(MAIN_SCENE_UI_CHALLENGE)))
            menu::setVisible(findChildByName(kFormName, "or20"), calendar->hasRedPointExist());
    };
    challengeDot();
    ui->registerUIRefreshFunctionWithName("RefreshUIChallenge", this, challengeDot);
}

void UIFormNewMainMenu::hookMapPage() {
    auto* map = dynamic_cast<UIFormMainMenu*>(getPage(MAIN_SCENE_UI_MAP));
    if (!map) return;
    CXPageView* pager = pager_;
    map->_showPageFunc = [pager](int page) { pager->showPage(static_cast<MainSceneUIType>(page), false); };
    // Reads currentPage_ at the time of each call, so the gate follows page changes: with the map
    // showing it accepts the map's number, and after a switch it refuses it.
    map->_pageGate = [this](int page) { return page == currentPage_; };
    map->_pager = pager_;
}

void UIFormNewMainMenu::setCustomTouchEnable(bool on) {
    // From a count of 0, two locks give -2; the first release gives -1 and touch stays off, the
    // second gives 0 and turns it on. Each false therefore needs exactly one matching true, as a
    // surplus true would cancel a later lock.
    touchCounter_ += on ? 1 : -1;
    setTouchEnable(touchCounter_ >= 0);
}

void UIFormNewMainMenu::runMapActions(const std::array<std::pair<const char*, int>, 6>& actions) {
    // The elements belong to the map form, not to this menu, so they are looked up there; without
    // a map page no action runs.
    auto* map = dynamic_cast<UIFormMainMenu*>(getPage(MAIN_SCENE_UI_MAP));
    if (!map) return;
    cc::VelmActionDataManager* data = cc::VelmActionDataManager::getInstance();
    for (const auto& [element, id] : actions)
        data->runActionByNode(map->findChildByName(UIFormMainMenu::kFormName, element), id, -1);
}

void UIFormNewMainMenu::runStandByEnterAction() {
    runMapActions({{{"or18", 96}, {"or30", 95}, {"or36", 113}, {"or37", 114}, {"or9", 95}, {"or32", 95}}});
    cc::UIBase* bar = findChildByName(kFormName, "or1");
    if (!bar) return;
    bar->run(act::sequence({act::call([this] { setCustomTouchEnable(false); }),
                            act::call([this] { setCustomTouchEnable(true); })}));
}

void UIFormNewMainMenu::runStandByOutAction() {
    // The same six elements as in runStandByEnterAction, each with an action id two higher, such
    // as 98 for 96 on "or18".
    runMapActions({{{"or18", 98}, {"or30", 97}, {"or36", 115}, {"or37", 116}, {"or9", 97}, {"or32", 97}}});
    cc::UIBase* bar = findChildByName(kFormName, "or1");
    if (!bar) return;
    // Locked only after the bar is known to exist, because the release is a step of the bar's own
    // sequence; returning earlier leaves the counter unchanged.
    setCustomTouchEnable(false);
    bar->run(act::sequence({act::call([] {}), act::call([this] { setCustomTouchEnable(true); })}));
}

void UIFormNewMainMenu::enterForm(int page) {
    // Only passes the call on to the page: the pager does not move and currentPage_ stays as it
    // is.
    if (CXPageDelegate* entered = getPage(page)) entered->enterForm();
}

void UIFormNewMainMenu::resetForm(int page) {
    // Resetting means running the page's own exitForm, the same call the pager's page-left handler
    // makes.
    if (CXPageDelegate* left = getPage(page)) left->exitForm();
}

}  // namespace orv
