// A fixture for the forms of a level's start and end: the feature fixture's form manager, player
// data and recording SDK, level files with chosen difficulties, art actors (class ids 0..n-1, one
// clip each) for the icons the forms show, and the layouts of the forms as the editor would make
// them.
#pragma once

#include <string>
#include <vector>

#include "../../orvCore/component/ani/AniFixture.h"
#include "../feature/FeatureFixture.h"
#include "animwriter/AnimWriter.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/VelmSDK.h"
#include "engine/nodes/label.h"
#include "gameplay/level/LevelManager.h"
#include "levelwriter/LevelText.h"
#include "media_writer.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"

namespace leveltest {

// A TTF label line: name, rectangle and flags, then its text.
inline std::string ttf(const std::string& indent, const std::string& name, const std::string& flags = "") {
    return indent + name + " UILabelTTF rect 100 100 300 50 " + flags +
           "values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";
}
inline std::string fnt(const std::string& indent, const std::string& name) {
    return indent + name + " UILabelFNT rect 100 100 200 50 values 0 -1 -1 \"0\" \"fonts/number.fnt\"\n";
}
inline std::string box(const std::string& indent, const std::string& name, bool hidden = true) {
    return indent + name + " UIAniBox rect 100 100 100 100 " + (hidden ? "hidden " : "") + "values 0 -1 -1\n";
}
inline std::string button(const std::string& indent, const std::string& name) {
    return indent + name + " UIButton rect 100 900 180 90 values 0 -1 -1\n";
}
// Check boxes stand apart, each at its own x, so that a tap finds the one meant.
inline std::string checkBox(const std::string& indent, const std::string& name, int x) {
    return indent + name + " UICheckBox rect " + std::to_string(x) +
           " 700 90 90 values 0 -1 -1 0 -1 -1 1 0\n";
}
// The eight board parts "or" + (first + d) and "or" + (second + d), hidden.
inline std::string board(int first, int second) {
    std::string text;
    for (int base : {first, second}) {
        for (int d = 0; d < 4; ++d)
            text += box("  ", "or" + std::to_string(base + d));
    }
    return text;
}

// The layouts of the level forms (without "itemshop", "streakshow", "standby" and "itemlist").
inline std::string levelFormLayouts() {
    std::string t;
    t += "form retry\n" + ttf("  ", "tb3") + ttf("  ", "tb1") + board(8, 20) + box("  ", "or24") +
         box("  ", "or25") + button("  ", "bt4") + button("  ", "bt3") + button("  ", "bt1") +
         button("  ", "bt7") + box("  ", "or16") + button("  ", "bt2") + checkBox("  ", "bt5", 100) +
         checkBox("  ", "bt6", 300) + box("  ", "or12") + box("  ", "or14") + box("  ", "or13") +
         box("  ", "or15") + ttf("  ", "tb4") + ttf("  ", "tb5");
    t += "form more5\n" + ttf("  ", "tb3") + ttf("  ", "tb8") + ttf("  ", "tb9", "hidden ") + board(5, 15) +
         ttf("  ", "tb5") + fnt("  ", "tb4") + fnt("  ", "tb6") + button("  ", "bt1") + button("  ", "bt5") +
         button("  ", "bt6") + box("  ", "or12") + box("  ", "or13") + button("  ", "bt2") +
         box("  ", "tb2", false);
    t += "form ad_show\n" + box("  ", "tb1", false);
    t += "form pause\n" + checkBox("  ", "bt3", 100) + checkBox("  ", "or5", 300) + button("  ", "bt2") +
         button("  ", "bt6");
    t += "form restart\n" + button("  ", "bt2") + button("  ", "bt3") + button("  ", "bt4") +
         button("  ", "bt5") + box("  ", "or5") + button("  ", "bt1") + ttf("  ", "tb5") + ttf("  ", "tb4") +
         ttf("  ", "tb6", "hidden ") + board(7, 12) + box("  ", "tb3", false);
    t += "form exit\n" + button("  ", "bt2") + button("  ", "bt3") + button("  ", "bt4") +
         button("  ", "bt5") + ttf("  ", "tb5") + ttf("  ", "tb4") + ttf("  ", "tb6", "hidden ") +
         board(7, 12) + box("  ", "tb3", false);
    t += "form +10balls\n" + ttf("  ", "tb5") + fnt("  ", "tb2") + button("  ", "bt3");
    t += "form +3balls\n" + button("  ", "bt3") + box("  ", "or7");
    t += "form addballs\n" + button("  ", "bt1") + button("  ", "bt2");
    t += "form teach\n" + box("  ", "tb1", false) + button("  ", "bt2");
    t += "form guide\n"
         "  or3 UIAniBox rect 160 300 400 200 values 0 -1 -1\n"
         "    tb1 UIAniBox rect 300 300 120 200 values 0 -1 -1\n" +
         ttf("  ", "tb3") + ttf("  ", "tb4") + button("  ", "bt2") + button("  ", "bt3");
    // The icon cell of the win-streak show, and the challenge badges of the pre-level form.
    t += "form streakshow\n"
         "  or4 UIAniBox rect 0 0 100 100 values 0 -1 -1\n"
         "    tb3 UIAniBox rect 0 0 100 100 values 0 -1 -1\n";
    t += "form standby\n";
    for (int s = 0; s < 4; ++s)
        t += box("  ", "or" + std::to_string(34 + s), false);
    t += "form itemlist\n" + box("  ", "tb1", false) + ttf("  ", "tb2") + box("  ", "or2", false);
    return t;
}

class LevelFormsFixture : public featuretest::FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        LevelManager::destroyInstance();
        VelmSDK::takePendingRewardKind();
        ADsLogic::_showAdTime = 0;
    }
    void TearDown() override {
        VelmSDK::takePendingRewardKind();
        LevelManager::destroyInstance();
        cc::SceneCommonDataManager::destroyInstance();
        FeatureFixture::TearDown();
    }

    // The level forms' layouts (and any extra forms), with the item table and any other tables.
    void prepare(const std::string& extraForms = "", std::map<int, std::string> bodies = {}) {
        bodies.emplace(1, featuretest::kItems);
        tables(bodies);
        loadForms(levelFormLayouts() + extraForms);
    }

    // Normal levels 1..n with the given difficulties; challenge levels with (difficulty, stars).
    void levels(const std::vector<int>& normal, const std::vector<std::pair<int, int>>& challenge = {}) {
        auto file = [](const std::vector<std::pair<int, int>>& records) {
            std::string text = "file ORVVER 3\n";
            for (const auto& [diff, stars] : records) {
                text += "level\nformat 4\nshots 20\ndifficulty " + std::to_string(diff) + "\ndiffstars " +
                        std::to_string(stars) + "\ngrid\n1 2 3 . . . . . . . .\nend\n";
            }
            return levelwriter::writeText(text);
        };
        std::vector<std::pair<int, int>> normalRecords;
        for (int d : normal)
            normalRecords.push_back({d, 0});
        const levelwriter::Result normalFile = file(normalRecords);
        ASSERT_TRUE(normalFile.ok()) << normalFile.error;
        roots().writeResource("normal_stage.bin", normalFile.bytes);
        std::string challengePath;
        if (!challenge.empty()) {
            const levelwriter::Result challengeFile = file(challenge);
            ASSERT_TRUE(challengeFile.ok()) << challengeFile.error;
            roots().writeResource("chanllenge_stage.bin", challengeFile.bytes);
            challengePath = "chanllenge_stage.bin";
        }
        LevelManager::destroyInstance();
        LevelManager::getInstance()->load("normal_stage.bin", challengePath);
    }

    // A normal level being played.
    void playing(int level) {
        GameData::getInstance()->currentLevel = level;
        ChallengeSystem::getInstance()->isChallengeLevel = false;
    }
    // A daily-challenge level being played: challenge level c of a set of n.
    void playingChallenge(int c, int n) {
        ChallengeSystem* challenge = ChallengeSystem::getInstance();
        challenge->isChallengeLevel = true;
        challenge->selectedLevel = c;
        challenge->levelCount = n;
    }

    // Art actors art0..art(n-1), class ids 0..n-1.
    void writeArt(int n) {
        roots().writeResource("vfs/a.png", media_writer::solidPng(64, 64, 0xFFFFFFFF));
        animwriter::SceneConfigDoc doc;
        for (int i = 0; i < n; ++i) {
            const std::string name = "art" + std::to_string(i);
            doc.actors.push_back({false, 0, 0, 0, name});
            roots().writeResource("ANIMATION/" + name + ".actor",
                                  animwriter::writeActor(anitest::clip({10})));
        }
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(doc));
        cc::SceneCommonDataManager::destroyInstance();
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
    }
    // The class id an animated box shows, -1 when none.
    static int artOf(cc::UIBase* element) {
        auto* aniBox = dynamic_cast<cc::UIAniBox*>(element);
        cc::AniPlayer* player = aniBox ? aniBox->getAniPlayer() : nullptr;
        return player && player->getAniPlayer() ? player->getAniPlayer()->getClassID() : -1;
    }

    template <class Form>
    Form* open(const std::string& name) {
        return dynamic_cast<Form*>(ui()->popUpFormByName(name, false));
    }

    static std::string text(cc::UIBase* form, const std::string& element) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, element));
        return label ? label->getString() : "?";
    }
    static engine::Label* inner(cc::UIBase* form, const std::string& element) {
        auto* label = dynamic_cast<cc::UILabelBase*>(child(form, element));
        return label ? label->getBaseLabel() : nullptr;
    }
    static engine::Color4B textColour(cc::UIBase* form, const std::string& element) {
        engine::Label* label = inner(form, element);
        return label ? label->textColor() : engine::Color4B(0, 0, 0, 0);
    }
    static engine::Color4B outlineColour(cc::UIBase* form, const std::string& element) {
        engine::Label* label = inner(form, element);
        return label && label->isOutlineEnabled() ? label->outlineColor() : engine::Color4B(0, 0, 0, 0);
    }
    static orv::LocalCheckBox* checkBoxOf(cc::UIBase* form, const std::string& element) {
        return dynamic_cast<orv::LocalCheckBox*>(child(form, element));
    }
    // A tap on an element through the view, past the buttons' touch guard.
    void tap(cc::UIBase* form, const std::string& element) {
        cc::UIBase* e = child(form, element);
        ASSERT_NE(e, nullptr) << element;
        const engine::Rect rect = e->getTouchRectInWorldTransform();
        input().tap({rect.midX(), rect.midY()});
        frames().steps(12);
    }
    // The visible elements among the names, as words.
    static std::string looks(cc::UIBase* form, std::initializer_list<const char*> names) {
        std::string out;
        for (const char* name : names) {
            if (shown(form, name)) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    // The reward kind of the rewarded video asked for since the last call (-1 when none).
    static int requestedVideo() { return VelmSDK::takePendingRewardKind(); }
};

}  // namespace leveltest
