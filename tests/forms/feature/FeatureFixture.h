// A fixture for the feature forms: the UI fixture's harness and form manager with the game's control
// and form classes, fresh player data and meta-game systems, game tables and layouts written from a
// few readable lines (control types 0 to 5 declared first), a recording SDK, and a recording action
// runner for the editor actions the forms play.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "../../support/FakeEffects.h"
#include "../../support/GameTables.h"
#include "../../support/RecordingSdkCalls.h"
#include "../../support/UIFixture.h"
#include "actionwriter/ActionWriter.h"
#include "app/analytics/UserDimension.h"
#include "engine/services/audio.h"
#include "forms/level/UIFormItemget.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/MissionSystem.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"

namespace featuretest {

// Control types 0 to 5 in type-id order, as the sample data declares them.
inline const char* kControlTypes =
    "type UIAniBox      I I I U I I I I I\n"
    "type UIButton      I I I I I I I I I I I\n"
    "type UILabelTTF    I I I S S I U I I I U I U I I U I I I I I I F F I I\n"
    "type UILabelFNT    I I I S S I U I I U I I I I I I F F I S I F F\n"
    "type UIProgressBar I I I S I U I I I I S U I I I F F I\n"
    "type UICheckBox    I I I I I I I I I I\n";

// The reward pop-up: its confirm button.
inline const char* kItemGetForm =
    "form item_get\n"
    "  bt1 UIButton rect 270 900 180 90 values 0 -1 -1\n";

// The item table: item i has the icon (3, 10 + i).
inline const char* kItems = R"(  fields id:int icon:pair
  row 0 3,10
  row 1 3,11
  row 2 3,12
  row 3 3,13
  row 4 3,14
  row 5 3,15
  row 6 3,16)";

class FeatureFixture : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        time().link(false);  // the clock moves only when a test moves it
        resetSystems();
        UserDimension::_udd.fill(0.0f);
        // The label fonts the layouts name.
        roots().writeResource("fonts/main.ttf", std::string("ttf"));
        roots().writeResource("fonts/number.fnt", std::string("info face=\"num\" size=32\n"));
    }
    void TearDown() override {
        resetSystems();
        UIFixture::TearDown();
    }

    static void resetSystems() {
        UserManager::destroyInstance();
        GameData::destroyInstance();
        DBSystem::destroyInstance();
        MissionSystem::destroyInstance();
        ChallengeSystem::destroyInstance();
        cc::SoundManager::destroyInstance();
        cc::ExtendParticleDataManager::destroyInstance();
        cc::VelmActionDataManager::destroyInstance();
        cc::VelmActionCreater::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
    }

    // The layout (after the control types), the game's classes, and a scene with the UI layers.
    void loadForms(const std::string& forms) {
        loadLayout(std::string(kControlTypes) + forms);
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
    // Game tables by number (see GameTables.h).
    void tables(const std::map<int, std::string>& bodies) { orv_test::loadGameTables(bodies); }

    // Editor actions 0 to the largest id given: each given id runs its tree (an action description
    // such as "moveBy 0.2 1,0"), every other id is a record without a tree.
    void loadEditorActions(const std::map<int, std::string>& trees) {
        std::string text = "types standard\n";
        const int last = trees.empty() ? 0 : trees.rbegin()->first;
        for (int id = 0; id <= last; ++id) {
            text += "action " + std::to_string(id) + "\n";
            const auto it = trees.find(id);
            if (it != trees.end()) text += "  " + it->second + "\n";
        }
        std::string error;
        const std::vector<uint8_t> bytes = actionwriter::gameActionsFromText(text, &error);
        ASSERT_EQ(error, "");
        cc::InputStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(cc::VelmActionDataManager::getInstance()->initWithStream(stream));
        cc::VelmActionCreater::getInstance()->init();
    }
    // Empty stand-ins for the sound files the forms play.
    void writeSounds(std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            roots().writeResource(path, std::string("x"));
    }
    static size_t plays(const std::string& path) { return engine::Audio::log().playsOf(path); }

    // Runs an element's touch-end callback as a tap would; false when it has none.
    static bool click(cc::UIBase* element) {
        if (!element || !element->getTouchEndCallback()) return false;
        element->getTouchEndCallback()(element);
        return true;
    }
    // The form's element of that name.
    static cc::UIBase* child(cc::UIBase* form, const std::string& element) {
        return form ? form->findChildByName(form->getFormName(), element) : nullptr;
    }
    static bool shown(cc::UIBase* form, const std::string& element) {
        cc::UIBase* e = child(form, element);
        return e && e->isVisible();
    }

    // The newest open reward pop-up, or null.
    orv::UIFormItemget* itemGet() {
        return dynamic_cast<orv::UIFormItemget*>(ui()->getTopPopUpFormByName("item_get"));
    }
    // Confirms the newest reward pop-up; false when none is open.
    bool confirmItemGet() {
        orv::UIFormItemget* popUp = itemGet();
        return popUp && click(popUp->findChildByName("item_get", "bt1"));
    }
    int popUpCount(const std::string& name) const {
        int n = 0;
        for (cc::UIBase* form : cc::UIManager::getInstance()->getPopUpForms())
            n += form->getFormName() == name ? 1 : 0;
        return n;
    }

    // Counts the deliveries of refresh broadcasts in `heard`, as a form registered for them would.
    void listen(std::initializer_list<const char*> names) {
        cc::UIBase* owner = cc::UIBase::create();
        stage()->add(owner);
        for (const char* name : names) {
            ui()->registerUIRefreshFunctionWithName(name, owner,
                                                    [this, key = std::string(name)] { ++heard[key]; });
        }
    }
    std::map<std::string, int> heard;

    UserManager& player() { return *UserManager::getInstance(); }
    int props(int id) { return player().getUserPropNumber(id); }
    int coins() { return player().getGolds(); }

    orv_test::ScopedSdk sdk;
};

}  // namespace featuretest
