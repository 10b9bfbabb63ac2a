/*
 * Builds the scrolling list of achievements and keeps it current. The constructor takes the table
 * from AchievementSystem, fills the list and registers for a refresh broadcast, which remembers
 * the scroll position and builds all cells anew. Each cell combines a table row with the player's
 * archive for the same index to choose its lock, icon, progress bar and reward mark. A tap on a
 * cell's button opens the detail pop-up for that index.
 */
#include "forms/feature/UIFormAchievement.h"

#include <algorithm>
#include <cstdio>

#include "app/config/RemoteConfig.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureLookups.h"
#include "forms/feature/UIFormAchievementd.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIFlowLayoutPanel.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/AchievementSystem.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

namespace {

constexpr const char* kRefreshBroadcast = "RefreshUIAchieve";

template <class T>
const T* at(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// With five thresholds but only four stage numbers the row has four stages; one empty list makes
// it zero, and the row is not listed.
int UIFormAchievement::stageCount(const AchievementData& row) {
    // A stage needs every one of its fields: the shortest per-stage list decides.
    const size_t sizes[] = {row.thresholds.size(),  row.stageRewards.size(), row.stageIcons2.size(),
                            row.stageIcons1.size(), row.stageTexts3.size(),  row.stageTexts4.size(),
                            row.stageIcons5.size(), row.stageNumbers.size()};
    return static_cast<int>(*std::min_element(std::begin(sizes), std::end(sizes)));
}

bool UIFormAchievement::isListed(const AchievementData& row) {
    return row.kind != kUnlistedKind && stageCount(row) > 0;
}

UIFormAchievement::UIFormAchievement(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // Has to come before initUI, which loops over the row count set here. A refresh calls only
    // initUI, so the count stays as it was at construction.
    initData();
    initUI();
    cc::WeakNodeRef<UIFormAchievement> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kRefreshBroadcast, this, [self] {
        UIFormAchievement* form = self.get();
        if (!form) return;
        // Read before initUI empties the list, which would lose the position.
        if (auto* list = feature::find<cc::UIListView>(form, kFormName, "tb1"))
            form->savedScrollPercent_ = list->getCurrentScrollPercent();
        form->initUI();
    });
}

UIFormAchievement::~UIFormAchievement() = default;

void UIFormAchievement::enableCloseBtn(bool show) {
    if (cc::UIBase* close = findChildByName(kFormName, "bt1")) {
        close->setVisible(show);
        close->setTouchEnable(show);
    }
}

void UIFormAchievement::initData() {
    achievements_ = AchievementSystem::getInstance();
    rows_ = achievements_->rows;
    rowCount_ = rows_ ? static_cast<int>(rows_->size()) : 0;
}

void UIFormAchievement::initUI() {
    auto* list = feature::find<cc::UIListView>(this, kFormName, "tb1");
    if (!list) return;
    list->removeAllItems();
    list->setDirection(cc::UIListView::Direction::Vertical);
    // Read again on each build, so a refresh also unlocks cells after the player has advanced.
    topLevel_ = UserManager::getInstance()->userRef->topLevelId;

    cc::UIManager* ui = cc::UIManager::getInstance();
    int index = 0;
    while (index < rowCount_) {
        auto* panel = ui->createUIControlByName<cc::UIFlowLayoutPanel>(kFormName, "or3", true);
        if (!panel) {
            engine::log::warn("achievements: no row panel \"%s\"/\"or3\"", kFormName);
            // The index only moves on inside the cell loop, so trying again without a panel would
            // never end.
            break;
        }
        int cells = 0;
        for (; cells < kCellsPerRow && index < rowCount_; ++index) {
            // Skipped rows take no place in the panel. The index still counts them, because it is
            // also the key of the archives and of the detail form.
            if (!isListed((*rows_)[static_cast<size_t>(index)])) continue;
            cc::UIBase* cell = ui->createUIControlByName(kFormName, "or15", true);
            if (!cell) continue;
            initAchieveById(cell, index);
            panel->pushBack(cell);
            ++cells;
        }
        list->pushBackCustomItem(panel);
        if (cc::UIBase* spacer = ui->createUIControlByName(kFormName, "or14", true))
            list->pushBackCustomItem(spacer);
    }
    if (cc::UIBase* footer = ui->createUIControlByName(kFormName, "or16", true))
        list->pushBackCustomItem(footer);
    list->forceDoLayout();
    // Comes after the forced layout, since the percentage needs the height of the new content.
    list->jumpToPercent(savedScrollPercent_);
}

void UIFormAchievement::initAchieveById(cc::UIBase* cell, int index) {
    const AchievementData* data = rows_ ? at(*rows_, index) : nullptr;
    if (!cell || !data) return;
    const int last = stageCount(*data) - 1;
    cell->setVisible(last >= 0);  // an achievement without stages shows nothing
    if (last < 0) return;
    AchievementArchive archive;
    if (auto found = achievements_->archives.find(index); found != achievements_->archives.end())
        archive = found->second;

    // The remote switch can lock everything: with it off, cells stay locked at any level.
    const bool unlocked = RemoteConfig::getAchiRemoveConfig() && topLevel_ >= data->unlockLevel;
    if (auto* level = feature::find<cc::UILabelBase>(cell, kFormName, "tb8")) {
        char text[32];
        std::snprintf(text, sizeof text, "lv.%d", data->unlockLevel);
        level->setString(text);
        level->setVisible(!unlocked);
    }
    // Both are limited to the last valid stage. `reached` is how far the player has got, `stage`
    // the one the cell displays.
    const int reached = std::min(archive.stage, last);
    const int stage = std::min(achievements_->getInitStage(index), last);

    if (auto* locked = feature::find<cc::UIAniBox>(cell, kFormName, "tb2")) {
        if (const cc::AnimationID* icon = at(data->stageIcons2, stage)) locked->setAnimationID(*icon);
        locked->setVisible(!unlocked);
    }
    if (auto* open = feature::find<cc::UIAniBox>(cell, kFormName, "tb4")) {
        if (const cc::AnimationID* icon = at(data->stageIcons1, stage)) open->setAnimationID(*icon);
        open->setVisible(unlocked);
    }
    feature::show(feature::find(cell, kFormName, "or12"), !unlocked);

    // Done needs the last stage on display and its reward taken; reaching it is not enough.
    const bool done = stage == last && archive.rewardedStages.contains(last);
    feature::show(feature::find(cell, kFormName, "or8"), done);

    if (auto* bar = feature::find<LocalProgressBar>(cell, kFormName, "tb6")) {
        const int* limit = at(data->thresholds, stage);
        const int threshold = limit ? *limit : 0;
        // If the player is already past the displayed stage, the bar is full: with reached 3 and
        // stage 1, the value equals the threshold. Otherwise it shows the archive's progress.
        const int value = reached == stage ? archive.extra : threshold;
        bar->setPercent(static_cast<float>(value), static_cast<float>(threshold), false);
        bar->setVisible(unlocked && !done);
    }
    // Marks a reward still to be taken: stage 3 with two rewarded stages shows it, with three it
    // does not.
    feature::show(feature::find(cell, kFormName, "or6"),
                  static_cast<int>(archive.rewardedStages.size()) < archive.stage);

    if (cc::UIBase* detail = cell->findChildByName(kFormName, "bt2")) {
        detail->setVisible(unlocked);
        // Lets the touch pass on, so a drag that begins on the button can still scroll the list.
        detail->setSwallowTouches(false);
        // Captures only the index, so the callback does not depend on the form or the cell staying
        // alive.
        detail->setTouchEndCallback([index](cc::UIBase*) {
            auto* shown = dynamic_cast<UIFormAchievementd*>(
                cc::UIManager::getInstance()->popUpFormByName(UIFormAchievementd::kFormName, false));
            if (shown) shown->initUI(index);
        });
    }
}

}  // namespace orv
