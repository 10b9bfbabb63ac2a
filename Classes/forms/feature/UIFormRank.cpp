/*
 * Fills the league form in a fixed order: initWithData caches the league state and the tier table,
 * initWithRank draws the tier from them and starts the count-down, and initWithUser builds the
 * pinned row and hands the pooled list its callbacks. The same pass runs from the constructor and
 * from the refresh callback, so its steps have to bear repeating. After that the list drives the
 * work: a row it fills goes through initItemByRanking, and the fill callback then decides whether
 * the pinned copy is shown. The static league rules supply the promotion and demotion marks.
 */
#include "forms/feature/UIFormRank.h"

#include "app/config/RemoteConfig.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureLookups.h"
#include "forms/level/UIFormStandby.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

constexpr const char* kRefreshBroadcast = "RefreshUIRank";

void setText(cc::UIBase* root, const char* element, const std::string& text, bool visible) {
    if (auto* label = feature::find<cc::UILabelBase>(root, UIFormRank::kFormName, element)) {
        label->setString(text);
        label->setVisible(visible);
    }
}

void showIn(cc::UIBase* root, const char* element, bool visible) {
    feature::show(feature::find(root, UIFormRank::kFormName, element), visible);
}

int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

}  // namespace

UIFormRank::UIFormRank(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    initWithUI();
    // The UI manager keeps this callback, so it holds a weak reference: a broadcast after the form
    // is gone finds null and does nothing.
    cc::WeakNodeRef<UIFormRank> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kRefreshBroadcast, this, [self] {
        if (UIFormRank* form = self.get()) form->initWithUI();
    });
}

UIFormRank::~UIFormRank() = default;

// Places count from 0, so league 1 sends up its first 50 entries and leagues 2 and 3 their first
// 30. Any other league, 4 included, sends up nobody.
bool UIFormRank::promotes(int league, int place) {
    if (league == 1) return place < 50;
    if (league == 2 || league == 3) return place < 30;
    return false;
}

// Outside league 1 the places from index 50 on, so from the 51st entry, go down. The promotion
// limits end at or below 50, so no place both rises and falls.
bool UIFormRank::demotes(int league, int place) {
    return league != 1 && place >= 50;
}

// In league 3, place 10 leads to 4, place 40 stays in 3 and place 50 drops to 2. League 4 never
// promotes and league 1 never demotes, so a level from 1 to 4 stays in that range.
int UIFormRank::targetLeague(int league, int place) {
    if (promotes(league, place)) return league + 1;
    if (demotes(league, place)) return league - 1;
    return league;
}

void UIFormRank::initWithUI() {
    const int openLevel = static_cast<int>(RemoteConfig::getRemoteConfig("race_open_level").level);
    // This return comes before anything is touched, so a refresh that finds an empty table keeps
    // what an earlier fill put in the form.
    if (topLevel() < openLevel || RankSystem::getInstance()->table.empty()) return;
    // The data has to come first: tierRow reads both cached pointers, and the tier badges as well
    // as the race icon of each row depend on it.
    initWithData();
    initWithRank();
    initWithUser();

    if (cc::UIBase* play = findChildByName(kFormName, "bt2")) {
        cc::WeakNodeRef<UIFormRank> self(this);
        play->setTouchEndCallback([self](cc::UIBase*) {
            cc::UIManager* ui = cc::UIManager::getInstance();
            // Popped up (as the map form opens it): the table closes itself first.
            if (ui->isPopUpFormExit()) {
                if (UIFormRank* form = self.get()) form->runOutAction();
            }
            // The level is read at the touch, not when the form was filled, so progress made in
            // between counts. A level above maxLevel leads to "comesoon" instead of the pre-level
            // form.
            const int level = topLevel();
            if (level > GameData::getInstance()->maxLevel) {
                ui->popUpFormByName("comesoon", false);
            } else if (auto* standby = dynamic_cast<UIFormStandby*>(ui->popUpFormByName("standby", false))) {
                standby->initWithLevelId(level, "");
            }
        });
    }
}

void UIFormRank::initWithData() {
    leagueData_ = RankSystem::getInstance()->getUserInfo();
    tierTable_ = RunDataManager::find<RDRankData>();
}

const RankData* UIFormRank::tierRow() const {
    if (!leagueData_ || !tierTable_) return nullptr;
    // League levels count from 1 and table rows from 0, so level 3 reads ranks[2], and level 0
    // gives -1 and returns null.
    const int index = leagueData_->level - 1;
    if (index < 0 || static_cast<size_t>(index) >= tierTable_->ranks.size()) return nullptr;
    return &tierTable_->ranks[static_cast<size_t>(index)];
}

void UIFormRank::initWithRank() {
    if (!leagueData_) return;
    const int level = leagueData_->level;
    showIn(this, "or4", level == 4);
    showIn(this, "or25", level == 3);
    showIn(this, "or26", level == 2);
    showIn(this, "or27", level == 1);
    // Without a tier row (no reader, or a league level outside it) the tier shows nothing.
    const RankData* row = tierRow();
    auto* tierBadge = feature::find<cc::UIAniBox>(this, kFormName, "or5");
    auto* tierNote = feature::find<cc::UILabelBase>(this, kFormName, "tb3");
    auto* tierIcon = feature::find<cc::UIAniBox>(this, kFormName, "or28");
    auto* tierName = feature::find<cc::UILabelBase>(this, kFormName, "tb8");
    if (row) {
        if (tierBadge) tierBadge->setAnimationID(row->badge2);
        if (tierNote) tierNote->setString(row->note);
        if (tierIcon) tierIcon->setAnimationID(row->badge1);
        if (tierName) tierName->setString(row->name);
    }
    // Visibility is set both ways on each pass, so a tier hidden by one fill comes back when a
    // later fill finds its row.
    feature::show(tierBadge, row != nullptr);
    feature::show(tierNote, row != nullptr);
    feature::show(tierIcon, row != nullptr);
    feature::show(tierName, row != nullptr);
    startUpdateCntDown();
}

void UIFormRank::startUpdateCntDown() {
    // The text is also set here, so the label is right at once and does not wait for the first
    // tick.
    if (auto* label = feature::find<cc::UILabelBase>(this, kFormName, "tb4"))
        label->setString(RankSystem::getInstance()->getCntDown());
    // A refresh comes through here again; the key test keeps the timer that is already running
    // from being scheduled a second time.
    if (isScheduled(kCountDownKey)) return;
    schedule(
        kCountDownKey,
        [this](float) {
            const RankSystem* league = RankSystem::getInstance();
            if (league->isLeagueFinish()) return;  // the label keeps its last text
            if (auto* label = feature::find<cc::UILabelBase>(this, kFormName, "tb4"))
                label->setString(league->getCntDown());
        },
        1.0);
}

cc::UIBase* UIFormRank::getPinnedRow() {
    cc::UIBase* list = findChildByName(kFormName, "tb1");
    return list ? dynamic_cast<cc::UIBase*>(list->childByName(kPinnedRowName)) : nullptr;
}

void UIFormRank::initWithUser() {
    auto* list = feature::find<cc::UIListView>(this, kFormName, "tb1");
    if (!list) {
        engine::log::warn("league table: no list \"tb1\"");
        return;
    }
    // The old pinned copy is removed first, so a refresh does not leave two children under the
    // name that getPinnedRow looks up.
    list->removeChildByName(kPinnedRowName, true);
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::UIBase* pinned = ui->createUIControlByName(kFormName, "or7", true);
    if (pinned) {
        pinned->setName(kPinnedRowName);
        list->addChild(pinned, 1);
        // Half the list height less half the row height sets the row flush with the edge, and the
        // margin moves it 10 further out. A list 800 high with a row 100 high gives 400 - 50 + 10
        // = 360.
        pinDistance_ = list->contentSize().height / 2 - pinned->contentSize().height / 2 + kPinMargin;
        initItemByRanking(pinned, RankSystem::getInstance()->getSelfRank());
        // The copy stays hidden until the fill callback below has compared the own place with the
        // rows in view.
        pinned->setVisible(false);
    }

    const int entries = static_cast<int>(RankSystem::getInstance()->table.size());
    cc::WeakNodeRef<UIFormRank> self(this);
    cc::WeakNodeRef<cc::UIListView> listRef(list);
    cc::WeakNodeRef<cc::UIBase> pinnedRef(pinned);
    // The first callback makes a row control, the second fills one for a table index. The second
    // holds weak references to the form, the list and the pinned copy, since any of them may be
    // gone when it is called.
    list->setUseItemPoolMode(
        true, true, kPoolSize, entries,
        [] {
            return static_cast<engine::Node*>(
                cc::UIManager::getInstance()->createUIControlByName(kFormName, "or7", true));
        },
        [self, listRef, pinnedRef](engine::Node* node, int index) {
            UIFormRank* form = self.get();
            auto* row = dynamic_cast<cc::UIBase*>(node);
            if (!form || !row) return;
            form->initItemByRanking(row, index);
            cc::UIListView* shownList = listRef.get();
            cc::UIBase* pin = pinnedRef.get();
            if (!shownList || !pin) return;
            const RankSystem* league = RankSystem::getInstance();
            const int own = league->getSelfRank();
            // A rank below 0 or past the end of the table counts as unknown, and the pinned copy
            // is then hidden whatever the list reports for that index.
            const bool ownKnown = own >= 0 && static_cast<size_t>(own) < league->table.size();
            const bool ownInView = shownList->getItemByIndexInPoolMode(own) != nullptr;
            if (ownKnown && !ownInView) {
                // Above the rows in view: pinned to the top edge; below them: to the bottom edge.
                const float d = form->pinDistance_;
                // The index being filled stands for the rows in view: own place 2 while row 12 is
                // filled lies above, so +d, and own place 40 lies below, so -d.
                pin->setPosition(0, own < index ? d : -d);
                // The copy is filled again whenever it is to be shown, so it follows the current
                // table entry.
                form->initItemByRanking(pin, own);
            }
            pin->setVisible(ownKnown && !ownInView);
        },
        0);
}

void UIFormRank::initItemByRanking(cc::UIBase* row, int place) {
    const RankSystem* league = RankSystem::getInstance();
    // An out-of-range place returns before the row is touched, so a reused control keeps the
    // contents of its last use.
    if (!row || place < 0 || static_cast<size_t>(place) >= league->table.size()) return;
    const RankInfo entry = league->table[static_cast<size_t>(place)];
    const bool own = league->isSelf(entry.uid);
    const std::string name = league->getUserNameByID(entry.uid);
    const int level = league->level;
    // Names and place numbers have separate labels for the own row and for other rows. Both get
    // the text and one is shown; the other must be hidden explicitly because a pooled control may
    // have served the other kind before.
    setText(row, "tb6", name, !own);
    setText(row, "tb10", name, own);
    if (auto* points = feature::find<cc::UILabelBase>(row, kFormName, "tb7")) points->setString(entry.count);
    showIn(row, "or8", own);
    showIn(row, "or9", !own);
    if (auto* badge = feature::find<cc::UIAniBox>(row, kFormName, "or18")) {
        const RankData* tier = tierRow();
        if (tier) badge->setAnimationID(tier->badge3);
        badge->setVisible(tier != nullptr);
    }
    // Places 0, 1 and 2 have a mark of their own and places 3 to 29 share "or24"; from place 30 on
    // none of these four is shown.
    showIn(row, "or13", place == 0);
    showIn(row, "or22", place == 1);
    showIn(row, "or23", place == 2);
    showIn(row, "or24", place >= 3 && place <= 29);
    showIn(row, "or10", promotes(level, place));
    showIn(row, "or12", demotes(level, place));
    // Place 55 in league 3 has target 2, so it shows the demotion mark "or12" and "or16"; place 40
    // there shows neither mark and "or15".
    const int target = targetLeague(level, place);
    showIn(row, "or14", target == 4);
    showIn(row, "or15", target == 3);
    showIn(row, "or16", target == 2);
    showIn(row, "or17", target == 1);
    showIn(row, "or30", place == 0);
    showIn(row, "or31", place == 1);
    showIn(row, "or32", place == 2);
    showIn(row, "or33", place > 2);
    setText(row, "tb5", std::to_string(place + 1), !own);
    setText(row, "tb9", std::to_string(place + 1), own);
}

}  // namespace orv
