// orv::UIFormAchievementd: the achievement detail "achieve_d", one achievement shown stage by stage.
// The achievement list pops it up and names the achievement:
//
//   auto* detail = dynamic_cast<orv::UIFormAchievementd*>(ui->popUpFormByName("achieve_d", false));
//   if (detail) detail->initUI(index);   // opens on the first unclaimed stage
//
// A page ("or2") shows the stage's name and text, its medal skeleton ("madel", or "madel_gray" for a
// stage still ahead) with the achievement's medal icon in the slot "badge", its rewards as cells
// (copies of "or7" in "tb6") and either the progress ("or3", bar "tb7", "tb9") or, once claimed, the
// day it was reached ("tb4"). "bt1" and "bt2" slide to the previous and the next stage. The claim
// button "bt3" records the stage and adds its rewards to the player at once (no "item_get"); the
// ticks, the rising icons, the medal's move to the next rank and the next stage's filling bar follow
// with the form's touch off. Closing ("bt4", "bt5") after a claim sends "RefreshUIAchieve".
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

class AchievementSystem;
struct AchievementArchive;

namespace orv {

struct AchievementData;

class UIFormAchievementd : public cc::CreateSimpleT<UIFormAchievementd, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "achieve_d";
    static constexpr int kBarFrames = 80;
    static constexpr float kCellSpacing = 100;
    static constexpr float kSlideDistance = 200;
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kSlideSettle = 0.3;
    static constexpr double kClaimDelay = 0.1;
    static constexpr int kLastAnimatedStage = 9;  // a claim from this stage on plays no transition
    static constexpr int kMedalZOrder = 10;
    static constexpr int kHideActionId = 173;
    static constexpr int kShowActionId = 174;
    static constexpr int kTickActionId = 209;
    static constexpr int kIconRiseActionId = 246;

    // One reward of the shown page: what the icon flight shows, and where the cell stands.
    struct FlightRecord {
        cc::AnimationID icon;
        int count = 0;
        int worldX = 0;
        int worldY = 0;
        cc::WeakNodeRef<cc::UIBase> container;
        cc::WeakNodeRef<cc::UIBase> cell;
    };

    explicit UIFormAchievementd(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormAchievementd() override;

    // The system, its rows, the page "or2" and its spare copy (transparent, in "or1").
    void initData();
    // Opens the achievement on its first unclaimed stage (getInitStage).
    void initUI(int index);
    // Opens the achievement on the given stage.
    void initUI(int index, int stage);
    // Fills `page` for the shown stage; with `animateBar` the bar fills over 80 frames and the form's
    // touch comes back when it is full.
    void initUI(cc::UIBase* page, bool animateBar);
    // Ticks the reward cells and flies their icons, then `done` (exactly once).
    void runGetGiftAction(std::function<void()> done);
    // Flies the reward icons on "or10", then `done` (exactly once).
    void comeupAllIcon(std::function<void()> done);

    int getIndex() const { return index_; }
    int getShownStage() const { return shownStage_; }
    int getEntryStage() const { return entryStage_; }
    bool hasClaimed() const { return claimed_; }
    cc::UIBase* getPage() const { return page_.get(); }
    cc::UIBase* getSparePage() const { return sparePage_.get(); }
    const std::vector<FlightRecord>& getFlightRecords() const { return flights_; }
    std::vector<cc::UIBase*> getRewardCells() const;

private:
    const AchievementData* row() const;
    // Slides the next page in by `offset` (after the shown stage changed).
    void slide(engine::Vec2 offset);
    void claim();
    // After a claim of a stage before the last: the medal's move to the next rank, then the refill.
    void runTransition();
    void close();
    // The element of the page, else of the form.
    cc::UIBase* pageOrForm(const char* element);
    void fillProgress(cc::UIBase* page, const AchievementArchive& archive, const AchievementData& data,
                      bool animateBar);

    AchievementSystem* achievements_ = nullptr;
    const std::vector<AchievementData>* rows_ = nullptr;
    int rowCount_ = 0;
    int index_ = 0;
    int shownStage_ = 0;
    int entryStage_ = 0;
    engine::Vec2 pageOrigin_;
    engine::Vec2 slideOffset_{kSlideDistance, 0};
    cc::WeakNodeRef<cc::UIBase> page_;
    cc::WeakNodeRef<cc::UIBase> sparePage_;
    bool claimed_ = false;
    float animatedPercent_ = 0;
    std::vector<cc::WeakNodeRef<cc::UIBase>> rewardCells_;
    std::vector<FlightRecord> flights_;
};

}  // namespace orv
