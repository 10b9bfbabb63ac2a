// A fixture for the control tests: the form manager fixture with the framework's control creators,
// an editor action runner that records what runs, clip animation data for the animated controls,
// and touch helpers in design coordinates.
//
//   class ButtonTest : public uitest::ControlTest {};
//   TEST_F(ButtonTest, Tap) {
//       loadLayout(std::string(uitest::kControlTypes) + "form f\n  bt1 UIButton rect 100 100 200 100\n");
//       cc::UIBase* form = popUp("f");
//       input().tap(centreOf(form, "bt1"));
//   }
//
// Animation data: actors "ui_a" (class id 0, action 0 of four 10-tick entries) and "ui_b" (class
// id 1, two actions); layouts name them as UI animation files 0 and 1 ("anifile ui_a", "anifile
// ui_b", as kControlTypes declares). frameShown() tells which entry a player shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "../ani/AniFixture.h"
#include "engine/view/view.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ui/ControlManager.h"
#include "orvCore/component/ui/UIControlCreators.h"

namespace uitest {

// Control types 0 to 7 with the kinds of the editor's descriptions, and the two animation files.
inline constexpr const char* kControlTypes = R"(
type UIAniBox I I I U I I I I I
type UIButton I I I I I I I I I I I
type UILabelTTF I I I S S I U I I I U I U I I U I I I I I I F F I I
type UILabelFNT I I I S S I U I I U I I I I I I F F I S I F F
type UIProgressBar I I I S I U I I I I S U I I I F F I
type UICheckBox I I I I I I I I I I
type UICheckBoxGroup I I I S
type UIMultiLayerCheckBoxGroup I I I S S I I
anifile ui_a
anifile ui_b
)";

class ControlTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        cc::ControlManager::destroyInstance();
        writeAnimationData();
        for (int type = 0; type < cc::kDefaultControlTypeCount; ++type)
            ui()->registerUIControlCreateFunc(type, cc::defaultControlCreator(type));
        installRecorder();
    }

    void TearDown() override {
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        cc::ControlManager::destroyInstance();
        UIFixture::TearDown();
    }

    // Records every editor action run (element, id, tag); runs a delay of `seconds` on the node,
    // so that enter (tag 100) and out (tag 101) actions run for that long.
    void installRecorder(double seconds = 0.2) { installActionRunner(seconds); }

    std::vector<int> actionIds() const {
        std::vector<int> ids;
        for (const ActionCall& call : actionCalls)
            ids.push_back(call.id);
        return ids;
    }

    // The form as a pop-up on the harness's scene, after one frame.
    cc::UIBase* popUp(const std::string& form) {
        if (!ui()->getPopUpLayer()) setUpScene();
        cc::UIBase* popped = ui()->popUpFormByName(form, false);
        frames().step();
        return popped;
    }

    template <class T = cc::UIBase>
    static T* child(cc::UIBase* form, const std::string& element) {
        if (!form) return nullptr;
        return dynamic_cast<T*>(form->findChildByName(form->getFormName(), element));
    }

    // The world point at the middle of a control's touch rectangle.
    static engine::Vec2 centreOf(cc::UIBase* control) {
        const engine::Rect rect = control->getTouchRectInWorldTransform();
        return {rect.midX(), rect.midY()};
    }
    static engine::Vec2 centreOf(cc::UIBase* form, const std::string& element) {
        cc::UIBase* control = child(form, element);
        EXPECT_NE(control, nullptr) << element;
        return control ? centreOf(control) : engine::Vec2{};
    }

    // The entry (frame) the inner player of a wrapper shows, -1 for none.
    static int frameShown(cc::AniPlayer* player) {
        cc::BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
        if (!inner || inner->getPartSprites().empty()) return -1;
        cc::SpriteEx* sprite = inner->getPartSprites()[0];
        if (!sprite->isVisible() || !sprite->hasPicture()) return -1;
        return static_cast<int>(sprite->textureRect().size.width) - 10;
    }

private:
    void writeAnimationData() {
        for (const char* image : {"vfs/a.png", "vfs/a_red.png", "vfs/a_blue.png"})
            roots().writeResource(image, media_writer::solidPng(64, 64, 0xFFFFFFFF));
        animwriter::SceneConfigDoc scene;
        scene.actors.push_back({false, 0, 0, 0, "ui_a"});
        scene.actors.push_back({false, 0, 0, 0, "ui_b"});
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(scene));
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
        roots().writeResource("ANIMATION/ui_a.actor",
                              animwriter::writeActor(anitest::clip({10, 10, 10, 10})));
        animwriter::ActorDoc two = anitest::clip({10, 10}, 4);
        animwriter::ActorAction second;
        for (int f = 2; f < 4; ++f) {
            animwriter::ActorEntry entry;
            entry.frame = f;
            entry.duration = 10;
            second.entries.push_back(entry);
        }
        two.actions.push_back(second);
        roots().writeResource("ANIMATION/ui_b.actor", animwriter::writeActor(two));
    }
};

}  // namespace uitest
