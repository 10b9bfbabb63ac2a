/*
 * Drives check boxes through taps and through their setters, and compares the state, the visible
 * faces, the change events and the editor actions that result. Most tests run twice, once per set
 * of registered classes, and reach the boxes through their common base so that one body serves
 * both. The forms come from one layout string, and the fixture's recorder collects the actions.
 * That recorder makes an action last 0.2 s, during which a box refuses taps, so tests advance 0.3
 * s before they tap the same box again. The tab test at the end uses the framework's classes
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UICheckBox.h"
#include "orvCore/component/ui/UICheckBoxGroup.h"
#include "orvCore/component/ui/UIMultiLayerCheckBoxGroup.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "orvCore/component/ui/game/LocalCheckBoxGroup.h"

namespace {

// cb: toggles, check action 3, uncheck action 4; over: checked at start, overlay faces.
const std::string kBoxes = std::string(uitest::kControlTypes) + R"(
form c
  cb    UICheckBox rect 100 100 100 100 anim ui_a 0 -1 anim2 ui_b 0 -1 anim3 ui_b 1 -1 values 0 -1 -1 0 3 4 1 0 0 1
  over  UICheckBox rect 300 100 100 100 anim ui_a 0 -1 anim2 ui_b 0 -1 values 0 -1 -1 1 -1 -1 1 1 0 1
  off   UICheckBox rect 500 100 100 100 values 0 -1 -1 0 -1 -1 0 0 0 1
  group UICheckBoxGroup rect 0 300 720 200 values 0 -1 -1 r1|r2|missing||label
    r1    UICheckBox rect 50 350 100 100 values 0 -1 -1 1 -1 -1 1 0 0 1
    r2    UICheckBox rect 250 350 100 100 values 0 -1 -1 0 -1 -1 1 0 0 1
    r3    UICheckBox rect 450 350 100 100 values 0 -1 -1 0 -1 -1 1 0 0 1
    label UIAniBox rect 600 350 50 50
form tabs
  bar   UIMultiLayerCheckBoxGroup rect 0 100 720 100 values 0 -1 -1 t1|t2 p1|p2 0 1
    t1    UICheckBox rect 50 100 100 100 values 0 -1 -1 0 -1 -1 1 0 0 1
    t2    UICheckBox rect 250 100 100 100 values 0 -1 -1 0 -1 -1 1 0 0 1
  p1    UIAniBox rect 0 300 720 500 values 0 11 -1
  p2    UIAniBox rect 0 300 720 500 values 0 12 -1
)";

// Runs with the framework's classes (false) and with the game's (true), which replace types 5 and 6.
class CheckBoxTest : public uitest::ControlTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        loadLayout(kBoxes);
        // Has to follow the base SetUp, which registers the framework's creators for the default
        // types, and to precede popUp(), which builds the form's controls from whatever is
        // registered by then.
        if (GetParam()) orv::RuntimeConfigManager::getInstance()->registerCustomizeUI();
        form = popUp("c");
        frames().advance(0.3);  // past the boxes' start actions
        // Drops what the start actions recorded, so that actionIds() holds only what the test
        // itself causes.
        actionCalls.clear();
    }

    // A wrong name is reported here but the test goes on with a null pointer, as a function that
    // returns a value can't use ASSERT.
    cc::UICheckBoxBase* box(const char* name) {
        auto* found = child<cc::UICheckBoxBase>(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Counts the change events and touch callbacks of a box.
    struct Seen {
        int changes = 0;
        int end = 0;
        int cancel = 0;
    };
    // The handlers keep a reference to seen, so it has to outlive the last touch or change of the
    // box. It may be reset by assignment in between.
    static void watch(cc::UICheckBoxBase* box, Seen& seen) {
        box->changeDelegate += [&seen](cc::UIBase*) { ++seen.changes; };
        box->setTouchEndCallback([&seen](cc::UIBase*) { ++seen.end; });
        box->setTouchCancelCallback([&seen](cc::UIBase*) { ++seen.cancel; });
    }

    // A face without a player counts as not shown, so a false result alone doesn't prove that the
    // face exists.
    static bool shows(cc::UICheckBoxBase* box, int face) {
        cc::AniPlayer* player = box->getFacePlayer(face);
        return player && player->isVisible();
    }

    cc::UIBase* form = nullptr;
};

// The two checks on each control are opposites: the game's classes must not derive from the
// framework's, or the second cast would succeed as well.
TEST_P(CheckBoxTest, TheRegisteredClassesBuildTypesFiveAndSix) {
    const bool game = GetParam();
    EXPECT_EQ(dynamic_cast<orv::LocalCheckBox*>(box("cb")) != nullptr, game);
    EXPECT_EQ(dynamic_cast<cc::UICheckBox*>(box("cb")) != nullptr, !game);
    cc::UIBase* group = child(form, "group");
    EXPECT_EQ(dynamic_cast<orv::LocalCheckBoxGroup*>(group) != nullptr, game);
    EXPECT_EQ(dynamic_cast<cc::UICheckBoxGroup*>(group) != nullptr, !game);
}

TEST_P(CheckBoxTest, FacesFollowTheStateByDisplayMode) {
    cc::UICheckBoxBase* cb = box("cb");
    cc::UICheckBoxBase* over = box("over");
    using F = cc::UICheckBoxBase;
    // Swap: one face; the third face waits hidden.
    EXPECT_FALSE(cb->isChecked());
    EXPECT_TRUE(shows(cb, F::FACE_NORMAL));
    EXPECT_FALSE(shows(cb, F::FACE_CHECKED));
    EXPECT_FALSE(shows(cb, F::FACE_THIRD));
    cb->setChecked(true);
    EXPECT_FALSE(shows(cb, F::FACE_NORMAL));
    EXPECT_TRUE(shows(cb, F::FACE_CHECKED));
    // Overlay: the normal face always shows, the checked one on top while checked.
    EXPECT_TRUE(over->isChecked());
    EXPECT_TRUE(shows(over, F::FACE_NORMAL));
    EXPECT_TRUE(shows(over, F::FACE_CHECKED));
    over->setChecked(false);
    EXPECT_TRUE(shows(over, F::FACE_NORMAL));
    EXPECT_FALSE(shows(over, F::FACE_CHECKED));
    // Read while the box is unchecked: the hidden checked face keeps its place above, so showing
    // it is enough to put it on top.
    EXPECT_EQ(over->getFacePlayer(F::FACE_CHECKED)->z(), 1);
}

// A handler that sets a new callback of its kind on its own box, then goes on with what it captured.
TEST_P(CheckBoxTest, AHandlerMayReplaceItsOwnCallback) {
    cc::UICheckBoxBase* cb = box("cb");
    std::string log;
    // With 64 characters the text is too long for the buffer inside common std::string types and
    // lives on the heap, so reading it after the closure has been destroyed is likely to show.
    const std::string note(64, '*');
    // Storing nullptr could destroy the closure that is running, and its copy of note with it. The
    // append afterwards works only if the box keeps the callback alive until it returns.
    cb->setTouchEndCallback([&log, note](cc::UIBase* self) {
        self->setTouchEndCallback(nullptr);
        log += note;
    });
    cb->setTouchCancelCallback([&log, note](cc::UIBase* self) {
        self->setTouchCancelCallback(nullptr);
        log += note;
    });
    input().tap(centreOf(cb));
    // Pressed inside and released outside, which runs the cancel handler; with the tap before,
    // each handler adds its note once.
    input().press(centreOf(cb));
    input().release({650, 50});
    EXPECT_EQ(log, note + note);
}

TEST_P(CheckBoxTest, TouchScriptsToggleTheBox) {
    cc::UICheckBoxBase* cb = box("cb");
    const engine::Vec2 in = centreOf(cb);
    const engine::Vec2 out{650, 50};
    const engine::Vec2 home = form->position();
    struct Case {
        const char* name;
        engine::Vec2 press, release;
        float carried;  // how far a scrolling list carried the box meanwhile
        bool checked;
        int changes, end, cancel;
        std::vector<int> actions;
    };
    // The rows build on each other, as the box keeps its state: the first checks it, the second
    // unchecks it, the next three leave it unchecked and the last checks it again. Moving or
    // adding a row changes what the later ones should expect.
    const Case cases[] = {
        {"tap checks", in, in, 0, true, 1, 1, 0, {3}},
        {"tap unchecks", in, in, 0, false, 1, 1, 0, {4}},
        {"released outside", in, out, 0, false, 0, 0, 1, {}},
        {"pressed outside", out, in, 0, false, 0, 0, 0, {}},
        {"carried 25 by its list", in, in, 25, false, 0, 0, 1, {}},
        {"carried 10", in, in, 10, true, 1, 1, 0, {3}},
    };
    Seen seen;
    watch(cb, seen);
    for (const Case& c : cases) {
        // Assigned in place, because the handlers set by watch() refer to this very object.
        seen = Seen{};
        actionCalls.clear();
        input().press(c.press);
        // The form and the release point shift by the same amount, so the finger is still over the
        // middle of the box. With 25 the touch is cancelled by the distance alone, while 10 still
        // counts as a tap.
        form->setPosition(home + engine::Vec2{c.carried, 0});
        input().release(c.release + engine::Vec2{c.carried, 0});
        // Put back before the next row, whose press uses the centre worked out once at the start.
        form->setPosition(home);
        frames().advance(0.3);  // the state action ends
        EXPECT_EQ(cb->isChecked(), c.checked) << c.name;
        EXPECT_EQ(seen.changes, c.changes) << c.name;
        EXPECT_EQ(seen.end, c.end) << c.name;
        EXPECT_EQ(seen.cancel, c.cancel) << c.name;
        EXPECT_EQ(actionIds(), c.actions) << c.name;
    }
}

TEST_P(CheckBoxTest, NoTapWhileTheStateActionRunsOrTouchIsOff) {
    cc::UICheckBoxBase* cb = box("cb");
    input().tap(centreOf(cb));
    EXPECT_TRUE(cb->isChecked());
    // Accepts an action that starts at once or only some frames later. If the box is already busy
    // no frame is spent, so the second tap still falls within the action.
    EXPECT_TRUE(cb->isBusy() || frames().runUntil([&] { return cb->isBusy(); }, 2));
    input().tap(centreOf(cb));  // refused while the check action plays
    EXPECT_TRUE(cb->isChecked());
    frames().advance(0.3);
    EXPECT_FALSE(cb->isBusy());
    input().tap(centreOf(cb));
    EXPECT_FALSE(cb->isChecked());
    // Value 6 = 0: the player may not tap it.
    cc::UICheckBoxBase* off = box("off");
    EXPECT_FALSE(off->getEnableUserTouch());
    input().tap(centreOf(off));
    EXPECT_FALSE(off->isChecked());
}

// Tells the three setters apart by event and action. The change to true gives one event and action
// 3, and repeating it adds nothing. The forced call adds both again, for 2 events and actions 3,
// 3. The last one adds action 4 but leaves the events at 2.
TEST_P(CheckBoxTest, SetCheckedFiresOnChangeAndForceAlways) {
    cc::UICheckBoxBase* cb = box("cb");
    int changes = 0;
    cb->changeDelegate += [&](cc::UIBase* changed) {
        EXPECT_EQ(changed, cb);
        ++changes;
    };
    cb->setChecked(true);
    frames().advance(0.3);
    cb->setChecked(true);  // unchanged: nothing
    frames().advance(0.3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(actionIds(), (std::vector<int>{3}));
    cb->setCheckedForce(true);  // fires and runs the check action again
    frames().advance(0.3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(actionIds(), (std::vector<int>{3, 3}));
    cb->setCheckedWithoutChangeCallFunc(false);  // silent: the action runs, the delegate not
    frames().advance(0.3);
    EXPECT_FALSE(cb->isChecked());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(actionIds(), (std::vector<int>{3, 3, 4}));
}

TEST_P(CheckBoxTest, UnselectableShowsTheThirdFaceAndIgnoresEverything) {
    cc::UICheckBoxBase* cb = box("cb");
    using F = cc::UICheckBoxBase;
    cb->setSelect(false);
    EXPECT_TRUE(shows(cb, F::FACE_THIRD));
    EXPECT_FALSE(shows(cb, F::FACE_NORMAL));
    EXPECT_FALSE(shows(cb, F::FACE_CHECKED));
    input().tap(centreOf(cb));
    cb->setChecked(true);
    cb->setCheckedForce(true);
    // Covers the tap and both setters at once: if one of them got through, the box would be
    // checked or an action recorded.
    EXPECT_FALSE(cb->isChecked());
    EXPECT_TRUE(actionIds().empty());
    cb->setSelect(true);
    EXPECT_FALSE(shows(cb, F::FACE_THIRD));
    // The normal face returns because the refused calls left the box unchecked.
    EXPECT_TRUE(shows(cb, F::FACE_NORMAL));
    input().tap(centreOf(cb));
    EXPECT_TRUE(cb->isChecked());
}

TEST_P(CheckBoxTest, GroupMembersAreExclusive) {
    cc::UICheckBoxBase* r1 = box("r1");
    cc::UICheckBoxBase* r2 = box("r2");
    cc::UICheckBoxBase* r3 = box("r3");
    Seen s1, s2, s3;
    watch(r1, s1);
    watch(r2, s2);
    watch(r3, s3);
    EXPECT_EQ(r1->getTouchRule(), cc::UICheckBoxBase::TR_CHECK_ONLY);
    EXPECT_EQ(r2->getTouchRule(), cc::UICheckBoxBase::TR_CHECK_ONLY);
    EXPECT_EQ(r3->getTouchRule(), cc::UICheckBoxBase::TR_TOGGLE);  // not named: not a member

    // Tapping the checked member leaves it checked and fires nothing.
    input().tap(centreOf(r1));
    EXPECT_TRUE(r1->isChecked());
    EXPECT_EQ(s1.changes, 0);
    // The touch callback runs although the state stays the same, so a handler on it must expect
    // taps that change nothing.
    EXPECT_EQ(s1.end, 1);
    // Tapping another checks it and unchecks the others silently.
    input().tap(centreOf(r2));
    EXPECT_TRUE(r2->isChecked());
    EXPECT_FALSE(r1->isChecked());
    EXPECT_EQ(s2.changes, 1);
    EXPECT_EQ(s1.changes, 0);
    // A non-member keeps its own state.
    input().tap(centreOf(r3));
    EXPECT_TRUE(r3->isChecked());
    EXPECT_TRUE(r2->isChecked());
    // Unchecking a member with the event checks it again.
    r2->setChecked(false);
    // Holds straight after the call, with no frame in between: the group restores the selection,
    // so its members can't all be unchecked this way.
    EXPECT_TRUE(r2->isChecked());
    EXPECT_FALSE(r1->isChecked());
    // Setting one from code moves the selection.
    r1->setChecked(true);
    EXPECT_TRUE(r1->isChecked());
    EXPECT_FALSE(r2->isChecked());

    cc::UIBase* group = child(form, "group");
    size_t members = 0;
    // One of the two casts succeeds, depending on the parameter. If neither did, members would
    // stay 0 and the check below would fail.
    if (auto* game = dynamic_cast<orv::LocalCheckBoxGroup*>(group)) members = game->getMembers().size();
    if (auto* framework = dynamic_cast<cc::UICheckBoxGroup*>(group)) members = framework->getMembers().size();
    EXPECT_EQ(members, 2u);  // "missing", "" and the animated box "label" are skipped
}

INSTANTIATE_TEST_SUITE_P(FrameworkAndGame, CheckBoxTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs in the test list, where false and true would
                             // otherwise appear as numbers. GoogleTest wants these names unique
                             // and made of letters, digits and underscores.
                             return info.param ? std::string("Game") : std::string("Framework");
                         });

// Leaves the game's classes unregistered, since the test casts t1 and t2 to cc::UICheckBox, which
// the game's box is not.
class TabGroupTest : public uitest::ControlTest {};

TEST_F(TabGroupTest, EachBoxShowsItsLayer) {
    loadLayout(kBoxes);
    cc::UIBase* form = popUp("tabs");
    auto* bar = child<cc::UIMultiLayerCheckBoxGroup>(form, "bar");
    auto* t1 = child<cc::UICheckBox>(form, "t1");
    auto* t2 = child<cc::UICheckBox>(form, "t2");
    cc::UIBase* p1 = child(form, "p1");
    cc::UIBase* p2 = child(form, "p2");
    // Checked apart from the cast, so that a bar missing from the form can be told from one of the
    // wrong class.
    ASSERT_NE(child(form, "bar"), nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(t1 && t2 && p1 && p2);
    // Value 6: layer 1 first.
    EXPECT_EQ(bar->getCurrentIndex(), 1);
    EXPECT_TRUE(t2->isChecked());
    EXPECT_FALSE(t1->isChecked());
    EXPECT_TRUE(p2->isVisible());
    EXPECT_FALSE(p1->isVisible());

    actionCalls.clear();
    frames().advance(0.3);
    input().tap(centreOf(t1));
    EXPECT_EQ(bar->getCurrentIndex(), 0);
    EXPECT_TRUE(t1->isChecked());
    EXPECT_FALSE(t2->isChecked());
    EXPECT_TRUE(p1->isVisible());
    EXPECT_FALSE(p2->isVisible());  // no out action: hidden
    ASSERT_FALSE(actionCalls.empty());
    // Only the last call is compared, so actions recorded during the advance above don't matter.
    // The id 11 comes from p1's own row in the layout.
    EXPECT_EQ(actionCalls.back().element, "p1");
    EXPECT_EQ(actionCalls.back().id, 11);

    bar->setCurrentLayerByCheckBoxName("t2");
    // No frame runs after the call: the index, the layers and the boxes have all switched by the
    // time it returns.
    EXPECT_EQ(bar->getCurrentIndex(), 1);
    EXPECT_TRUE(p2->isVisible());
    EXPECT_TRUE(t2->isChecked());
    EXPECT_FALSE(t1->isChecked());
}

}  // namespace
