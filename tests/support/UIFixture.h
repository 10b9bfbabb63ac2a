// A fixture for tests of forms, pop-ups and scenes: an engine harness, a fresh form manager, the
// 720 x 1280 design size, no action creator, and layouts written from a few readable lines.
//
//   class PopUpTest : public orvtest::UIFixture {};
//   TEST_F(PopUpTest, Something) {
//       loadLayout("type UIAniBox I I I\nform shop\n  bt1 UIAniBox rect 0 0 10 10\n");
//       setUpScene();                                    // initUISystem on the harness's stage
//       cc::UIBase* shop = ui()->popUpFormByName("shop", false);
//   }
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editorwriter/LayoutWriter.h"
#include "engine/core/actions/act.h"
#include "engine/view/scene.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/UIPlainControl.h"
#include "testing/harness.h"

namespace orvtest {

class UIFixture : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cc::UIManager::destroyInstance();
        cc::GameStateManager::destroyInstance();
        cc::UIEditorActions::setRunner(nullptr);
        savedDesign_ = cc::GlobleConfig::getInstance()->designSize;
        cc::GlobleConfig::getInstance()->designSize = {720, 1280};
    }

    void TearDown() override {
        // Forms still on the stage die with the harness; they find no manager then, which is fine.
        cc::UIManager::destroyInstance();
        cc::GameStateManager::destroyInstance();
        cc::UIEditorActions::setRunner(nullptr);
        cc::GlobleConfig::getInstance()->designSize = savedDesign_;
        EngineTest::TearDown();
    }

    cc::UIManager* ui() { return cc::UIManager::getInstance(); }

    // One call of the editor action runner.
    struct ActionCall {
        std::string element;
        int id = -1;
        int tag = -1;
    };

    // Stands in for the action creator: records every call and runs `seconds` of delay on the node.
    // The actions of `closingIds` end with the editor's close step: the pop-up holding the node leaves
    // the stack.
    void installActionRunner(double seconds = 0.2, std::set<int> closingIds = {}) {
        cc::UIEditorActions::setRunner([this, seconds, closingIds](engine::Node* node, int id,
                                                                   const cc::ActionWrapper& wrapper,
                                                                   int tag) {
            auto* control = dynamic_cast<cc::UIBase*>(node);
            actionCalls.push_back({control ? control->getElementName() : "", id, tag});
            engine::Action* action = engine::act::delay(seconds);
            if (closingIds.count(id)) {
                action = engine::act::sequence({action, engine::act::call([](engine::Node* target) {
                                                    cc::UIManager* ui = cc::UIManager::getInstance();
                                                    ui->removePopUpForm(ui->getPopUpFormOf(target));
                                                })});
            }
            if (wrapper) action = wrapper(action);
            if (!action) return false;
            if (tag >= 0) action->setTag(tag);
            return node->run(action) != nullptr;
        });
    }

    std::vector<ActionCall> actionCalls;

    // Writes the description's two files and loads them into the form manager.
    void loadLayout(const std::string& text) {
        std::string error;
        editorwriter::LayoutFiles files = editorwriter::layoutFromText(text, &error);
        ASSERT_TRUE(error.empty()) << error;
        cc::InputStream forms(files.uiform.data(), files.uiform.size());
        cc::InputStream controls(files.uicontrol.data(), files.uicontrol.size());
        ASSERT_TRUE(ui()->loadUIData(forms, "uiform"));
        ASSERT_TRUE(ui()->loadUIControlData(controls, "uicontrol"));
    }

    // Plain controls for the type ids 0 to `last`.
    void registerPlainControls(int last = 23) {
        for (int type = 0; type <= last; ++type)
            ui()->registerUIControlCreateFunc(type, cc::createPlainControl);
    }

    // The form manager's layers on the harness's running scene.
    engine::Scene* setUpScene() {
        engine::Scene* scene = stage();
        ui()->initUISystem(scene);
        return scene;
    }

private:
    engine::Size savedDesign_;
};

}  // namespace orvtest
