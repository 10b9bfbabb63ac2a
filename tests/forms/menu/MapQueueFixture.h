// A fixture for the map forms' entry queue, league button and win-streak corner: the dialog fixture
// (game classes, fresh systems, a recording SDK, the reward pop-up) with a small level map, the two
// map layouts carrying every element of those three corners, and the forms the queue opens. Without
// "d_mission" in the layouts the forms have no mission panel, so the queue starts right after the
// map's unlock callback.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "MapFixture.h"
#include "engine/services/files.h"
#include "forms/menu/UIFormMainMenu.h"
#include "forms/menu/UIFormMainMenuTemp.h"
#include "player/AchievementSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/RankSystem.h"
#include "player/WinStreakSystem.h"

namespace menutest {

// The elements the map forms look up, for the form `name` (map_a adds its own two buttons).
inline std::string mapLayout(const std::string& name) {
    std::string text = "form " + name +
                       "\n"
                       "  tb1  UIAniBox   rect 0 0 720 1280 values 0 -1 -1\n"
                       "  or31 UIAniBox   rect 20 140 200 120 values 0 -1 -1\n"
                       "  tb2  UILabelFNT rect 80 30 200 60 values 0 -1 -1 \"0\" \"fonts/number.fnt\"\n"
                       "  bt3  UIButton   rect 620 20 80 80 hidden values 0 -1 -1\n"
                       "  tb11 UIAniBox   rect 680 20 20 20 hidden values 0 -1 -1\n"
                       "  tb16 UIAniBox   rect 300 20 20 20 hidden values 0 -1 -1\n"
                       "  bt4  UIButton   rect 560 200 140 140 values 0 -1 -1\n"
                       "  or55 UIAniBox   rect 560 340 140 30 values 0 -1 -1\n"
                       "  tb7  UILabelTTF rect 560 340 140 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
                       "  or34 UIAniBox   rect 560 160 40 40 hidden values 0 -1 -1\n"
                       "  tb8  UILabelTTF rect 600 160 100 40 hidden values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
                       "  or35 UIAniBox   rect 660 160 40 40 hidden values 0 -1 -1\n"
                       "  or49 UIAniBox   rect 560 200 40 40 values 0 -1 -1\n"
                       "  or50 UIAniBox   rect 560 200 40 40 values 0 -1 -1\n"
                       "  or51 UIAniBox   rect 560 200 40 40 values 0 -1 -1\n"
                       "  or52 UIAniBox   rect 560 200 40 40 values 0 -1 -1\n"
                       "  or53 UIAniBox   rect 600 200 60 60 hidden values 0 -1 -1\n"
                       "  tb9  UILabelTTF rect 560 300 140 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
                       "  or59 UIProgressBar rect 20 400 200 30 values 0 -1 -1 \"ui/bar.png\"\n"
                       "  tb14 UILabelTTF rect 20 440 200 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
                       "  bt11 UIButton   rect 20 400 120 120 values 0 -1 -1\n"
                       "  or57 UIAniBox   rect 20 400 120 120 values 0 -1 -1\n"
                       "  or60 UIAniBox   rect 20 400 120 120 values 0 -1 -1\n"
                       "  tb13 UILabelTTF rect 20 520 200 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
                       "  bt5  UIButton   rect 210 980 300 110 hidden values 0 -1 -1\n"
                       "    tb3 UILabelTTF rect 230 1000 260 70 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";
    if (name == "map_a") {
        text +=
            "  bt12 UIButton   rect 20 1160 100 100 hidden values 0 -1 -1\n"
            "  tb15 UIAniBox   rect 90 1160 20 20 hidden values 0 -1 -1\n"
            "  or62 UIAniBox   rect 20 1160 100 100 hidden values 0 -1 -1\n"
            "  bt13 UIButton   rect 600 1160 100 100 hidden values 0 -1 -1\n"
            "  or64 UIAniBox   rect 600 1160 100 100 hidden values 0 -1 -1\n";
    }
    return text;
}

// The pop-ups the queue opens (besides "standby" and "comesoon" of the level button's layouts), each
// with a close button "bt1". "update" is left out: an entry whose form cannot be built.
inline std::string queueForms() {
    std::string text;
    for (const char* name : {"rank", "ranktips", "freecoin", "dailybonus", "enjoygame", "updateget",
                             "t_mission", "top_player"}) {
        text += std::string("form ") + name + "\n  bt1 UIButton rect 0 0 100 100 values 0 -1 -1\n";
    }
    // The achievement toast's two texts, and the streak form's bar.
    text +=
        "form achieve_s\n"
        "  tb1 UILabelTTF rect 100 100 300 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "  tb2 UILabelTTF rect 100 150 300 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "form streak\n"
        "  tb5 UIProgressBar rect 340 260 40 700 values 0 -1 -1 \"ui/streak_bar.png\"\n"
        "  bt1 UIButton rect 0 0 100 100 values 0 -1 -1\n";
    return text;
}

class MapQueueFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        resetMenuSystems();
        orv::UIFormMainMenu::_enterMapTimes = 0;
        orv::UIFormMainMenuTemp::_enterMapTimes = 0;
        writeStandardMap(roots());
        tables({{1, featuretest::kItems}});
        loadDialogs(std::string(featuretest::kItemGetForm) + kMaplistForm + mapLayout("map") +
                    mapLayout("map_a") + queueForms());
        player().setTopLevelId(5);
        game().currentLevel = 5;
    }
    void TearDown() override {
        resetMenuSystems();
        DialogFixture::TearDown();
    }
    static void resetMenuSystems() {
        RankSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        AchievementSystem::destroyInstance();
        LeaderboardSystem::destroyInstance();
    }

    GameData& game() { return *GameData::getInstance(); }
    void remote(const std::string& key, const std::string& json) { sdk->remoteTexts[key] = json; }

    // A fresh form as the running main form, in place of the one before (a new visit of the map).
    template <class Form>
    Form* runMap() {
        if (cc::UIBase* old = ui()->getRunningForm(0)) old->removeFromParent();
        ui()->removeExistFormFromMapByName(Form::kFormName, -1);
        ui()->runWithFormByName(Form::kFormName, 0);
        return dynamic_cast<Form*>(ui()->getRunningForm(0));
    }
    orv::UIFormMainMenuTemp* runMapA() { return runMap<orv::UIFormMainMenuTemp>(); }

    // Steps frames until the queue is empty, closing every pop-up it opens (and the newest pop-up
    // opened meanwhile) and recording their names in order.
    template <class Form>
    std::vector<std::string> drainQueue(Form* form, int maxFrames = 1200) {
        std::vector<std::string> shown;
        frames().runUntil(
            [&] {
                if (cc::UIBase* top = ui()->getTopPopUpForm()) {
                    shown.push_back(top->getFormName());
                    ui()->removePopUpForm(top);
                }
                return form->_popUpQueue.empty() && !ui()->isPopUpFormExit();
            },
            maxFrames);
        return shown;
    }
};

}  // namespace menutest
