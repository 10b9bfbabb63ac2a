// The icon-fly form: the title (an animation before a text), the flight's curve to the tab of the
// navigation bar, the landing effect, the closing, and a
// flight that cannot run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "../../support/FakeEffects.h"
#include "DialogFixture.h"
#include "engine/services/files.h"
#include "forms/menu/TopUINavigationBar.h"
#include "forms/menu/UIFormIconFly.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/ui/UILabelBase.h"

namespace {

// The form's out action (7, on its backdrop) takes 0.2 s and then closes it.
const char* kForms =
    "form icon_fly\n"
    "  bg  UIAniBox   rect 0 0 720 1280 values 0 -1 7\n"
    "  tb1 UILabelTTF rect 160 300 400 80 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or2 UIAniBox   rect 310 590 100 100 values 0 -1 -1\n"
    "form top_ui\n"
    "  or1 UIAniBox rect 0 1130 720 150 values 0 -1 -1\n"
    "    or3 UIAniBox rect 0 1130 240 150 values 0 -1 -1\n"
    "    or10 UIAniBox rect 0 1180 10 10 values 0 -1 -1\n"
    "    bt1 UIButton rect 0 1140 120 130 values 0 -1 -1\n"
    "    bt2 UIButton rect 120 1140 120 130 values 0 -1 -1\n"
    "    bt3 UIButton rect 240 1140 120 130 values 0 -1 -1\n"
    "    bt4 UIButton rect 360 1140 120 130 values 0 -1 -1\n"
    "    bt5 UIButton rect 480 1140 120 130 values 0 -1 -1\n"
    "    or5 UIAniBox rect 0 1140 120 130 hidden values 0 -1 -1\n"
    "    or6 UIAniBox rect 120 1140 120 130 hidden values 0 -1 -1\n"
    "    or7 UIAniBox rect 240 1140 120 130 hidden values 0 -1 -1\n"
    "    or8 UIAniBox rect 360 1140 120 130 hidden values 0 -1 -1\n"
    "    or9 UIAniBox rect 480 1140 120 130 hidden values 0 -1 -1\n"
    "    or16 UIAniBox rect 0 1140 4 130 values 0 -1 -1\n"
    "    or19 UIAniBox rect 0 1140 4 130 values 0 -1 -1\n";

// Must equal the last value of "bg" in the layout above; the action runner closes the form only
// for the ids it is given.
constexpr int kOutAction = 7;
// The sample data's item icons (class id 1, one action per item).
const cc::AnimationID kIcon(1, 2);

class IconFlyForm : public menutest::DialogFixture {
protected:
    // The order matters: the base fixture first, then the scene data and effects, then the action
    // runner and forms, and last the navigation bar, which needs a finished menu form to sit on.
    void SetUp() override {
        DialogFixture::SetUp();
        // The test's own resource directory comes first, followed by the sample data that holds
        // the scene config and icons.
        engine::Files::instance().setSearchPaths({roots().resourceDir(), ORV_SAMPLE_DATA_DIR});
        // Drops an instance left from earlier, so that the config is read through the search paths
        // just set.
        cc::SceneCommonDataManager::destroyInstance();
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
        // After the fixture's reset of the effect library, which would drop the stand-in.
        effectLibrary = std::make_unique<fakefx::EffectLibrary>();
        effectLibrary->add(orv::UIFormIconFly::kLandingEffect, 0.5);
        // Replaces the runner that the base SetUp installed, which had no closing ids; with it the
        // form would stay open after its out action.
        installActionRunner(kActionSeconds, {kOutAction});
        loadDialogs(kForms);
        // A plain menu form carrying the navigation bar under "or1".
        ui()->registUICustomControlCreateFunc("top_ui", "top_ui",
                                              [](cc::CustomControlCreateFuncParameters&& p) {
                                                  cc::UICustomBase* plain = cc::UICustomBase::create();
                                                  if (plain) plain->initWith(std::move(p));
                                                  return static_cast<cc::UIBase*>(plain);
                                              });
        // The form is only created here, not run or popped up, so it has to be added to the stage
        // by hand for its world positions to mean anything.
        menuForm = ui()->createFormByName("top_ui", false);
        ASSERT_NE(menuForm, nullptr);
        stage()->add(menuForm);
        bar = std::make_unique<TopUINavigationBar>(menuForm->findChildByName("top_ui", "or1"));
        // Starts on the map tab, so the achievement tab that the flights aim at is not the
        // selected one.
        bar->changeUITo(MAIN_SCENE_UI_MAP, true);
    }
    // Undoes SetUp in reverse: the bar was built over nodes of the menu form and goes before the
    // base fixture clears up.
    void TearDown() override {
        bar.reset();
        effectLibrary.reset();
        cc::SceneCommonDataManager::destroyInstance();
        DialogFixture::TearDown();
    }

    orv::UIFormIconFly* openForm() { return open<orv::UIFormIconFly>("icon_fly"); }
    // Leaves the title animation unset, so the form falls back to the text; the icon is set, which
    // a flight needs.
    static orv::EventConfigInfo event(MainSceneUIType target) {
        orv::EventConfigInfo e;
        e.flyIcon = kIcon;
        e.labelText = "Achievements";
        e.targetPage = target;
        return e;
    }
    // The flying icon: the player added to "or2".
    static engine::Node* flyingIcon(orv::UIFormIconFly* form) {
        // The landing effect is added to the same parent, so the icon is picked by its type and
        // not by its place among the children.
        for (engine::Node* node : child(form, "or2")->children()) {
            if (dynamic_cast<cc::AniPlayer*>(node)) return node;
        }
        return nullptr;
    }
    // Where a tab's button (or selected icon) lies in the space of "or2".
    engine::Vec2 targetOf(orv::UIFormIconFly* form, MainSceneUIType tab) {
        // The bar answers in world coordinates while the icon moves as a child of "or2"; without
        // the conversion the two could not be compared.
        return child(form, "or2")->toLocal(bar->getBtnWorldPositionWithType(tab));
    }

    std::unique_ptr<fakefx::EffectLibrary> effectLibrary;
    // Valid only between SetUp and TearDown, since the library is created late and dropped early.
    fakefx::EffectLibrary& effects() { return *effectLibrary; }
    cc::UIBase* menuForm = nullptr;
    std::unique_ptr<TopUINavigationBar> bar;
};

TEST_F(IconFlyForm, TheCurveSwingsOutRightAndBelowTheLine) {
    // The straight line has y = 2x, so at x = 60 it passes through y = 120. The control point (60,
    // -20) lies 140 below that, and right of the middle at x = 50.
    const engine::Vec2 c = orv::UIFormIconFly::controlPoint({0, 0}, {100, 200});
    EXPECT_FLOAT_EQ(c.x, 60);
    EXPECT_FLOAT_EQ(c.y, -20);
}

TEST_F(IconFlyForm, TheIconFliesToItsTabBurstsAndTheFormCloses) {
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    // Starts the flight; the title and the icon are already in place when it returns.
    form->initUI(event(MAIN_SCENE_UI_ACHIEVEMENT), bar.get());
    EXPECT_EQ(form->getNavigationBar(), bar.get());
    EXPECT_EQ(dynamic_cast<cc::UILabelBase*>(child(form, "tb1"))->getString(), "Achievements");
    engine::Node* icon = flyingIcon(form);
    ASSERT_NE(icon, nullptr);
    // Taken once before the flight and used as the fixed end point for both the icon and the
    // burst.
    const engine::Vec2 target = targetOf(form, MAIN_SCENE_UI_ACHIEVEMENT);

    frames().advance(0.4);  // half way: on the curve, not yet there
    EXPECT_NE(icon->position(), target);
    EXPECT_TRUE(effects().requested.empty());
    // The landing: the effect bursts at the end of the flight, then the form plays its out action.
    ASSERT_TRUE(frames().runUntil([&] { return !effects().made.empty(); }, 60));
    // The burst comes before the out action has finished, so the form must still be open in this
    // frame.
    EXPECT_TRUE(isOpen("icon_fly"));
    // The icon gets there by computed steps along the curve, hence the small tolerance; the burst
    // is placed on the target and compared exactly.
    EXPECT_NEAR(icon->position().x, target.x, 0.01);
    EXPECT_NEAR(icon->position().y, target.y, 0.01);
    EXPECT_FLOAT_EQ(icon->scaleX(), 0.5f);
    ASSERT_EQ(effects().made.size(), 1u);
    engine::Node* burst = effects().made[0].node;
    EXPECT_EQ(burst->parent(), child(form, "or2"));
    EXPECT_EQ(burst->position(), target);
    // A negative z puts the burst behind siblings at zero or above.
    EXPECT_EQ(burst->z(), -1);
    // Longer than the 0.2 s of the out action, whose end closes the form.
    frames().advance(0.3);
    EXPECT_FALSE(isOpen("icon_fly"));
}

TEST_F(IconFlyForm, ATitleAnimationComesBeforeTheText) {
    auto* form = openForm();
    orv::EventConfigInfo e = event(MAIN_SCENE_UI_ACHIEVEMENT);
    // The event still carries its text, so the empty label below shows that the animation wins
    // over it and the two are not combined.
    e.labelAnimation = cc::AnimationID(1, 3);
    form->initUI(e, bar.get());
    cc::UIBase* title = child(form, "tb1");
    EXPECT_EQ(dynamic_cast<cc::UILabelBase*>(title)->getString(), "");
    bool player = false;
    for (engine::Node* node : title->children())
        player = player || dynamic_cast<cc::AniPlayer*>(node) != nullptr;
    EXPECT_TRUE(player);
}

TEST_F(IconFlyForm, AFlightThatCannotRunClosesTheFormAtOnce) {
    struct Case {
        const char* name;
        cc::AnimationID icon;
        bool withBar;
    };
    // A default AnimationID stands for no icon. Each case removes one of the two things a flight
    // needs and keeps the other.
    for (const Case& c : {Case{"no icon", cc::AnimationID(), true}, Case{"no bar", kIcon, false}}) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        auto* form = openForm();
        // Subscribed before initUI, because that call is what makes the form close; the flag then
        // tells a real exit from a form that failed to open.
        form->onExitDelegate += [&closed](cc::UIBase*) { closed = true; };
        orv::EventConfigInfo e = event(MAIN_SCENE_UI_ACHIEVEMENT);
        e.flyIcon = c.icon;
        form->initUI(e, c.withBar ? bar.get() : nullptr);
        // Much shorter than a flight, which is still under way after 0.4 s, yet enough for the 0.2
        // s out action.
        frames().advance(0.3);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(isOpen("icon_fly"));
        EXPECT_TRUE(effects().made.empty());
    }
}

}  // namespace
