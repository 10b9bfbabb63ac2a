// The challenge calendar's test data: its layout (42 day holders, the day-cell template "or54" and the
// gift, trophy and crown places), the trophy table with the art of March 2024, four art actors (class
// ids 0 to 3), skeletons for the gift and the trophy (slots "text_m" and "text_y", event "change" in
// "show_0"), the crown picture and the sounds; the calendar's today is Wednesday 2024-03-13.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../../orvCore/component/ani/AniFixture.h"
#include "FeatureFixture.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "forms/feature/UIFormChallenge.h"
#include "media_writer.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/Tools.h"
#include "skeleton/model_reader.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace featuretest {

// The day holders take the names or11 to or52, so a new fixed element must stay clear of that
// range. The template or54 waits at x -300, outside the form. Within it or7 holds the two faces of
// a playable day, or62 unchecked and tb12 checked; tb4 and tb5 are the weekday and weekend
// numbers.
inline std::string challengeLayout() {
    std::string text =
        "form chanllenge\n"
        "  bt1  UIButton rect 20 60 80 80 values 0 -1 -1\n"
        "  bt2  UIButton rect 620 60 80 80 values 0 -1 -1\n"
        "  bt3  UIButton rect 260 1100 200 90 values 0 -1 -1\n"
        "  or60 UIAniBox rect 260 1100 200 90 values 0 -1 -1\n"
        "  or65 UIAniBox rect 440 1090 20 20 values 0 -1 -1\n"
        "  bt4  UIButton rect 560 180 120 120 values 0 -1 -1\n"
        "  tb3  UILabelTTF rect 400 200 150 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "  tb13 UILabelTTF rect 400 260 150 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "  or55 UIAniBox rect 0 0 720 1280 z 5 hidden values 0 -1 -1\n"
        "  or63 UIAniBox rect 0 0 720 1280 z 5 values 0 -1 -1\n"
        "  or3  UIAniBox rect 40 140 200 200 values 0 -1 -1\n"
        "  tb10 UIAniBox rect 560 180 120 120 values 0 -1 -1\n"
        "  or64 UIAniBox rect 660 180 20 20 hidden values 0 -1 -1\n"
        "  or66 UIAniBox rect 100 160 40 40 values 0 -1 -1\n"
        "  or54 UIAniBox rect -300 0 90 90 values 0 -1 -1\n"
        "    or7  UICheckBox rect -300 0 90 90 values 0 -1 -1 0 -1 -1 1 0\n"
        "      or62 UIAniBox rect -300 0 90 90 values 0 -1 -1\n"
        "      tb12 UILabelTTF rect -300 0 90 90 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "    tb4  UILabelTTF rect -300 0 90 90 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "    tb5  UILabelTTF rect -300 0 90 90 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
        "    or8  UIAniBox rect -300 0 90 90 values 0 -1 -1\n"
        "    or9  UIAniBox rect -300 0 90 90 values 0 -1 -1\n"
        "    or68 UIAniBox rect -300 0 90 90 hidden values 0 -1 -1\n";
    for (int i = 0; i < 42; ++i) {
        // Seven columns and six rows, 100 apart: i = 5 gives or16 at (510, 400), and i = 41 gives
        // or52 at (610, 900).
        const int x = 10 + (i % 7) * 100;
        const int y = 400 + (i / 7) * 100;
        text += "  or" + std::to_string(i + 11) + " UIAniBox rect " + std::to_string(x) + " " +
                std::to_string(y) + " 90 90 values 0 -1 -1\n";
    }
    return text;
}

// Kept apart from the calendar's layout so that a test can leave it out through withStandby.
inline const char* kStandbyForm =
    "form standby\n"
    "  bt1 UIButton rect 270 800 180 90 values 0 -1 -1\n";
inline const char* kTopUiForm =
    "form top_ui\n"
    "  bg UIAniBox rect 0 0 720 1280 values 0 -1 -1\n"
    "  or20 UIAniBox rect 600 1200 20 20 values 0 -1 -1\n";

// Trophy rows up to March 2024 (row 31), which has the art (0,0) (1,0) (2,0) (3,0) in fields 0..3.
inline std::string trophyTable() {
    std::string body = "  fields f0:pair f1:pair f2:pair f3:pair\n";
    // Rows count months from August 2021, the calendar's first month: 24 months to August 2023 and
    // 7 more to March 2024 make row 31. The 31 rows before it hold -1,-1 in each field.
    for (int row = 0; row < 31; ++row)
        body += "  row -1,-1 -1,-1 -1,-1 -1,-1\n";
    body += "  row 0,0 1,0 2,0 3,0\n";
    return body;
}

// Prepares data, clock and art but opens no form, so a test can first set stars, finished days or
// the red dot and then call open(). Skeletons come from the loader installed here, which lets a
// test look into what they play.
class ChallengeFixture : public FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        // Set before the system loads and a form opens, as the month shown and the selected day
        // depend on it. The month here counts from 1, unlike in marchIndex.
        time().setLocal(2024, 3, 13, 12, 0, 0);
        sdk->remoteTexts["daily_challenge"] = R"({"show":true,"level":25,"start_level":25})";
        tables({{1, kItems}, {14, trophyTable()}});
        writeArt();
        installSkeletons();
        loadForms(challengeLayout() + (withStandby ? kStandbyForm : "") + kItemGetForm + kTopUiForm);
        writeSounds({"sounds/challenge_gift_show.mp3", "sounds/fly_crown.mp3", "sounds/get_crown.mp3",
                     "sounds/ach_up.mp3"});
        // Needs writeArt() to have run, since it loads the 64 by 64 picture written there. The
        // crown is a 30 by 30 part of it, registered under its own name, so no crown file is
        // needed.
        engine::Texture* picture = engine::TextureStore::current().load("vfs/a.png");
        engine::SheetFrameStore::current().add(
            engine::SheetFrame::create(picture, engine::Rect(0, 0, 30, 30)), "img/crown.png");
        challenge().load();
        // Day indexes in March 2024 stay below 1000, well under this count. Tests that destroy the
        // system must set it again after load().
        challenge().levelCount = 5000;
    }
    void TearDown() override {
        // The loader captures this fixture, so it must be gone before the fixture is destroyed;
        // otherwise a later load would call into a dead object.
        cc::SkeletonAnimation::setLoader({});
        // Drops the scene data made from this test's config, so that the next test does not find
        // these actors.
        cc::SceneCommonDataManager::destroyInstance();
        FeatureFixture::TearDown();
    }

    // Set false before SetUp for a layout without the pre-level form.
    bool withStandby = true;

    // Looks the instance up on each call, because some tests destroy the system and create
    // another; a stored reference would dangle.
    ChallengeSystem& challenge() { return *ChallengeSystem::getInstance(); }
    // The challenge index of a day of March 2024.
    static int marchIndex(int day) { return Tools::date2Days(124, 2, day) - ChallengeSystem::kStartDays; }
    // March 2024 starts on a Friday: day d lies in cell 4 + d.
    static int marchCell(int day) { return 4 + day; }
    // Writes straight into the system's set without any broadcast, so it is called before open(),
    // which builds the cells from it.
    void finish(std::initializer_list<int> marchDays) {
        for (int day : marchDays)
            challenge().finishIdxSet.insert(marchIndex(day));
    }

    orv::UIFormChallenge* open() {
        return dynamic_cast<orv::UIFormChallenge*>(ui()->popUpFormByName("chanllenge", false));
    }

    // Takes a grid cell from 0 to 41, not a day; marchCell() converts. A missing cell gives null,
    // which the helpers below pass on as false, null or "?".
    static cc::UIBase* inCell(orv::UIFormChallenge* form, int cell, const std::string& name) {
        cc::UIBase* c = form->getDayCell(cell);
        return c ? c->findChildByName("chanllenge", name) : nullptr;
    }
    static bool cellShows(orv::UIFormChallenge* form, int cell, const std::string& name) {
        cc::UIBase* e = inCell(form, cell, name);
        return e && e->isVisible();
    }
    static orv::LocalCheckBox* box(orv::UIFormChallenge* form, int cell) {
        return dynamic_cast<orv::LocalCheckBox*>(inCell(form, cell, "or7"));
    }
    static std::string text(cc::UIBase* element) {
        auto* label = dynamic_cast<cc::UILabelBase*>(element);
        return label ? label->getString() : "?";
    }
    // A tap on a day's check box, through the view.
    void tapDay(orv::UIFormChallenge* form, int cell) {
        orv::LocalCheckBox* b = box(form, cell);
        ASSERT_NE(b, nullptr);
        const engine::Rect rect = b->getTouchRectInWorldTransform();
        input().tap({rect.midX(), rect.midY()});
        frames().steps(12);  // past the buttons' touch guard
    }

    // The skeletons made of a file, oldest first, that still exist.
    std::vector<fakefx::FakeSkeleton*> skeletons(const std::string& file) {
        std::vector<fakefx::FakeSkeleton*> out;
        // exists() is asked before the node is touched, as the pointer may belong to a skeleton
        // already destroyed.
        for (const auto& m : made)
            if (m.exists() && m.node->file == file) out.push_back(m.node);
        return out;
    }
    // Null both when the holder is missing and when it has no gift yet, so tests can use it to
    // check for absence.
    cc::Spine* gift(orv::UIFormChallenge* form) {
        cc::UIBase* holder = child(form, "tb10");
        return holder ? dynamic_cast<cc::Spine*>(holder->childByName("gift")) : nullptr;
    }
    cc::Spine* trophy(orv::UIFormChallenge* form) {
        cc::UIBase* holder = child(form, "or3");
        return holder ? dynamic_cast<cc::Spine*>(holder->childByName("trophy")) : nullptr;
    }
    // The art class id a slot of the trophy shows (-1 when none).
    static int artOf(cc::Spine* spine, const std::string& slot) {
        auto* art = spine ? dynamic_cast<cc::AniPlayer*>(spine->getSlotChild(slot)) : nullptr;
        return art && art->getAniPlayer() ? art->getAniPlayer()->getClassID() : -1;
    }
    // The animation a skeleton plays on track 0.
    static std::string playing(cc::Spine* spine) {
        auto* fake = spine ? dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation()) : nullptr;
        return fake ? fake->playing() : "";
    }
    static bool loops(cc::Spine* spine) {
        auto* fake = spine ? dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation()) : nullptr;
        return fake && fake->playingLoops();
    }

    // JSON by skeleton file name. The loader reads it at each load, so a test can change or erase
    // an entry before opening the form.
    std::map<std::string, std::string> skeletonTexts;
    // Each skeleton the loader made, in order of creation, with a token that tells whether it is
    // still alive. The list does not keep the nodes alive.
    std::vector<fakefx::Made<fakefx::FakeSkeleton>> made;

private:
    void writeArt() {
        for (const char* image : {"vfs/a.png", "vfs/a_red.png", "vfs/a_blue.png"})
            roots().writeResource(image, media_writer::solidPng(64, 64, 0xFFFFFFFF));
        animwriter::SceneConfigDoc doc;
        // The order sets the class ids: art0 to art3 become 0 to 3, the ids that the March row of
        // trophyTable() names and artOf() returns.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "art" + std::to_string(i);
            doc.actors.push_back({false, 0, 0, 0, name});
            roots().writeResource("ANIMATION/" + name + ".actor",
                                  animwriter::writeActor(anitest::clip({10})));
        }
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(doc));
        // The old instance goes first, so the new one starts from this config alone. The actor
        // files and the config must be written before initWithFile.
        cc::SceneCommonDataManager::destroyInstance();
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
    }

    void installSkeletons() {
        skeleton_writer::SkeletonJson giftJson;
        giftJson.bone("root");
        // Each animation is a single timing key whose time gives its length: 1 second for the two
        // stands and half a second for show_0.
        giftJson.timingKeys("stand_0", "ik", "length", {1.0f});
        giftJson.timingKeys("stand_1", "ik", "length", {1.0f});
        giftJson.timingKeys("show_0", "ik", "length", {0.5f});
        skeletonTexts["challenge_gift"] = giftJson.text();

        skeleton_writer::SkeletonJson trophyJson;
        trophyJson.bone("root").slot("text_m", "root").slot("text_y", "root").event("change");
        trophyJson.timingKeys("stand_0", "ik", "length", {1.0f});
        trophyJson.timingKeys("stand_1", "ik", "length", {1.0f});
        trophyJson.timingKeys("show_0", "ik", "length", {1.5f});
        // The event comes at 0.5 of a 1.5 second animation, which leaves time to look at the
        // trophy before the change, after it and once the animation has ended.
        trophyJson.eventKey("show_0", 0.5f, "change");
        trophyJson.timingKeys("crown_show", "ik", "length", {0.5f});
        skeletonTexts["challenge_trophy"] = trophyJson.text();

        // Replaces loading from files: the text is looked up by name and the second argument is
        // ignored. An unknown name gives null, which lets a test act out a missing skeleton by
        // erasing its text.
        cc::SkeletonAnimation::setLoader([this](const std::string& file, const std::string&) {
            auto it = skeletonTexts.find(file);
            // The cast gives this return the same type as the last one; a lambda without a stated
            // return type needs them to agree.
            if (it == skeletonTexts.end()) return static_cast<cc::SkeletonAnimation*>(nullptr);
            skeleton::ModelReader reader;
            auto* node = engine::create<fakefx::FakeSkeleton>(reader.readText(it->second, file));
            if (node) {
                node->file = file;
                made.push_back({node, node->aliveToken()});
            }
            return static_cast<cc::SkeletonAnimation*>(node);
        });
    }
};

}  // namespace featuretest
