// The daily-mission panel's test data: its layout, the mission tables (normal, hard and time-limit
// missions), editor actions whose moves tell which one ran, and MissionSystem set as stored.
//
// The panel's moves run as horizontal moves of one power of two each, so the panel's x says which
// ran: 44 pull down 1, 45 push up 2, 212 pull down with the time bar 4, 213 push up with it 8, 220
// push up hiding it 16, 222 hide it 32. Actions 135 and 136 scale to 1.35 and 1.36.
#pragma once

#include <string>
#include <vector>

#include "FeatureFixture.h"
#include "forms/feature/UIFormDMission.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace featuretest {

inline const char* kMissionForm =
    "form d_mission rect 0 0 400 400\n"
    "  bt1  UIButton rect 0 0 60 60 values 0 -1 -1\n"
    "  bt2  UIButton rect 60 0 60 60 hidden values 0 -1 -1\n"
    "  or3  UIAniBox rect 0 60 400 200 values 0 -1 -1\n"
    "    or6  UIProgressBar rect 10 70 300 20 values 0 -1 -1 \"\" 0\n"
    "    tb5  UILabelTTF rect 310 70 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb3  UIAniBox rect 0 70 20 20 values 0 -1 -1\n"
    "    tb13 UILabelTTF rect 310 50 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    or7  UIProgressBar rect 10 110 300 20 values 0 -1 -1 \"\" 0\n"
    "    tb8  UILabelTTF rect 310 110 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb6  UIAniBox rect 0 110 20 20 values 0 -1 -1\n"
    "    tb7  UILabelTTF rect 30 90 200 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb14 UILabelTTF rect 310 90 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    or8  UIProgressBar rect 10 150 300 20 values 0 -1 -1 \"\" 0\n"
    "    tb11 UILabelTTF rect 310 150 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb9  UIAniBox rect 0 150 20 20 values 0 -1 -1\n"
    "    tb10 UILabelTTF rect 30 130 200 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb15 UILabelTTF rect 310 130 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or4  UIAniBox rect 0 260 400 20 values 0 -1 -1\n"
    "  or5  UIAniBox rect 0 280 400 20 values 0 -1 -1\n"
    "  or9  UIAniBox rect 0 60 400 200 values 0 -1 -1\n"
    "    or10 UIProgressBar rect 10 70 300 20 values 0 -1 -1 \"\" 0\n"
    "    tb12 UILabelTTF rect 310 70 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or11 UIAniBox rect 0 300 400 100 hidden values 0 -1 -1\n"
    "    or12 UIProgressBar rect 10 310 300 20 values 0 -1 -1 \"\" 0\n"
    "    tb16 UIAniBox rect 0 310 20 20 values 0 -1 -1\n"
    "    tb17 UILabelTTF rect 30 330 200 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb18 UILabelTTF rect 310 310 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb19 UILabelTTF rect 310 290 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb20 UILabelTTF rect 310 350 80 20 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";

// Normal missions 0..4 (row 1 counts bombs), hard missions 0..2 (row 1 counts fire balls), and
// the time-limit missions: "Win a level" in list 1, "Finish a challenge" in list 0.
inline const char* kNormalMissions = R"(  fields text:text icon:pair target:int collect:int
  row "Burst blue" 7,0 30 1
  row "Use bombs" 7,1 2 200
  row "Burst yellow" 7,2 40 4
  row "Burst green" 7,3 40 5
  row "Burst red" 7,4 40 6)";
inline const char* kHardMissions = R"(  fields text:text icon:pair target:int collect:int
  row "Burst sky blue" 8,0 60 3
  row "Use fire balls" 8,1 3 201
  row "Burst purple" 8,2 80 2)";
inline const char* kTimeMissions = R"(  fields text:text icon:pair target:int list:int
  row "Win a level" 9,0 1 1
  row "Finish a challenge" 9,1 1 0)";

class MissionFixture : public FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        sdk->remoteTexts["task_open_level"] = R"({"show":true,"level":12})";
        tables({{1, kItems}, {2, kNormalMissions}, {3, kHardMissions}, {16, kTimeMissions}});
        loadForms(std::string(kMissionForm) + (withRewardPopUp ? kItemGetForm : "") + extraForms);
        loadEditorActions({{44, "moveBy 0.2 1,0"},
                           {45, "moveBy 0.2 2,0"},
                           {135, "scaleTo 0.1 1.35 1.35"},
                           {136, "scaleTo 0.1 1.36 1.36"},
                           {212, "moveBy 0.2 4,0"},
                           {213, "moveBy 0.2 8,0"},
                           {220, "moveBy 0.2 16,0"},
                           {222, "moveBy 0.2 32,0"}});
        writeSounds({"sounds/mission_open.mp3", "sounds/mission_complete.mp3"});
        missions().load();
        player().setTopLevelId(20);
    }

    // Set false before SetUp for a layout without "item_get".
    bool withRewardPopUp = true;
    // Further forms of the layout, set before SetUp.
    std::string extraForms;

    MissionSystem& missions() { return *MissionSystem::getInstance(); }
    // Missions open with these six values.
    void openMissions(const std::vector<int>& values) {
        missions().isMissionOpen = true;
        missions().isFirstOpen = false;
        missions().dMission = values;
    }
    void pendingIncrements(const std::vector<int>& increments) {
        missions().missionIncre = increments;
        missions().hasIncre = true;
    }

    // The panel as the map forms make it, on the stage; its x is 0 from here on.
    orv::UIFormDMission* build() {
        auto* panel = dynamic_cast<orv::UIFormDMission*>(ui()->createFormByName("d_mission", true));
        if (panel) {
            panel->setPosition(0, 0);
            stage()->add(panel);
        }
        return panel;
    }
    // The sum of the panel's moves so far (see above).
    static int moves(orv::UIFormDMission* panel) { return static_cast<int>(panel->x() + 0.5f); }

    static std::string text(cc::UIBase* form, const std::string& name) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, name));
        return label ? label->getString() : "?";
    }
    static float percent(cc::UIBase* form, const std::string& name) {
        auto* bar = dynamic_cast<orv::LocalProgressBar*>(child(form, name));
        return bar ? bar->getPercent() : -1.0f;
    }

    // showIncreAni's continuation, counted.
    int called = 0;
    orv::UIFormDMission::Callback counter() {
        return [this] { ++called; };
    }
};

}  // namespace featuretest
