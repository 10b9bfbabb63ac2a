/*
 * Sends simulated touches to button controls and checks which callbacks, actions, faces and stored
 * states result. Before each test the fixture loads one layout and opens its form, and the test
 * then picks a button by name. Touches go in through input(), while frames() moves time on, which
 * the scale feedback, the touch guard, the hold and double-tap timing and the mirrored states
 * depend on. Many tests are tables of cases run on the same button, so a case has to leave that
 * button released and idle for the next one.
 */
#include "orvCore/component/ui/UIButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ControlFixture.h"

namespace {

// The tests tie several positions in the values list to behaviour: the 2nd is the enter action (5
// on late), the 4th, 5th and 8th are the press, release and click actions (3, 4 and 7 on acts),
// the 6th turns on multi-touch and the 7th is the index in the control state store. The rectangles
// do not overlap and end at x 600, so a touch at x 650 misses them all.
const std::string kButtons = std::string(uitest::kControlTypes) + R"(
form b
  bt1    UIButton rect 100 100 200 100
  acts   UIButton rect 100 300 200 100 values 0 -1 -1 3 4 0 -1 7 0 0
  late   UIButton rect 100 500 200 100 values 0 5 -1 -1 -1 0 -1 -1 0 0
  multi  UIButton rect 100 700 200 100 values 0 -1 -1 -1 -1 1 -1 -1 0 0
  mirror UIButton rect 100 900 200 100 values 0 -1 -1 -1 -1 0 0 -1 0 0
  faces  UIButton rect 400 100 200 100 anim ui_a 0 -1 anim2 ui_b 1 -1 values 0 -1 -1 -1 -1 0 -1 -1 0 1 1
)";

// What the callbacks of a button saw.
struct Seen {
    int enter = 0;
    int end = 0;
    int cancel = 0;
    int doubles = 0;
    int holds = 0;
    int touching = 0;
};

// GoogleTest builds a new fixture object for each test, so the form and its buttons do not carry
// callbacks or press state from one test to another.
class UIButtonTest : public uitest::ControlTest {
protected:
    // The base set-up has to run first because loading the layout and opening the form build on
    // it. A failed assertion here makes GoogleTest skip the test body, so the tests use form
    // without checking it again.
    void SetUp() override {
        ControlTest::SetUp();
        loadLayout(kButtons);
        form = popUp("b");
        ASSERT_NE(form, nullptr);
    }

    cc::UIButton* button(const char* name) { return child<cc::UIButton>(form, name); }

    // The closures hold a reference to seen, so it must outlive the touches sent to the button.
    // Calling this again on the same button replaces the three callbacks, which is how table tests
    // give each case fresh counters.
    static void watch(cc::UIButton* button, Seen& seen) {
        button->setTouchEnterCallback([&seen](cc::UIBase*) { ++seen.enter; });
        button->setTouchEndCallback([&seen](cc::UIBase*) { ++seen.end; });
        button->setTouchCancelCallback([&seen](cc::UIBase*) { ++seen.cancel; });
    }

    cc::UIBase* form = nullptr;
};

// One step of a touch script.
struct Step {
    // The kind decides how the other two members are read: Cancel uses only finger, and Frames
    // takes its frame count from finger, so {Frames, {}, 3} runs three frames.
    enum Kind { Press, Move, Release, Cancel, Frames } kind;
    engine::Vec2 at{};  // Press, Move, Release
    int finger = 0;     // or the number of frames
};

TEST_F(UIButtonTest, TouchScriptsGiveClicksAndCancels) {
    cc::UIButton* bt1 = button("bt1");
    const engine::Vec2 in = centreOf(bt1);
    // The button is 200 by 100, so an offset of 30 and 10 from the centre stays well inside the
    // half sizes of 100 and 50.
    const engine::Vec2 in2 = in + engine::Vec2{30, 10};
    const engine::Vec2 out{650, 50};
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> script;
        int enter, end, cancel;
    };
    // The three numbers are the expected enter, end and cancel counts. Once the finger has left,
    // coming back does not revive the click: "moved out and back in" gives 1, 0, 1. A press that
    // starts outside gives nothing, even when it is released on the button.
    const Case cases[] = {
        {"tap", {{S::Press, in}, {S::Release, in}}, 1, 1, 0},
        {"moves inside, ends inside", {{S::Press, in}, {S::Move, in2}, {S::Release, in2}}, 1, 1, 0},
        {"released outside", {{S::Press, in}, {S::Release, out}}, 1, 0, 1},
        // Every move outside cancels again; the release outside once more.
        {"moved out twice", {{S::Press, in}, {S::Move, out}, {S::Move, out}, {S::Release, out}}, 1, 0, 3},
        {"moved out and back in", {{S::Press, in}, {S::Move, out}, {S::Move, in}, {S::Release, in}}, 1, 0, 1},
        {"pressed outside", {{S::Press, out}, {S::Release, in}}, 0, 0, 0},
        {"system cancel", {{S::Press, in}, {S::Frames, {}, 3}, {S::Cancel}}, 1, 0, 1},
        // A second finger (touch id 1) is not taken while the first holds the button.
        {"second finger",
         {{S::Press, in, 0}, {S::Press, in, 1}, {S::Release, in, 1}, {S::Release, in, 0}},
         1,
         1,
         0},
    };
    for (const Case& c : cases) {
        Seen seen;
        watch(bt1, seen);
        for (const Step& step : c.script) {
            switch (step.kind) {
                case S::Press:
                    input().press(step.at, step.finger);
                    break;
                case S::Move:
                    input().move(step.at, step.finger);
                    break;
                case S::Release:
                    input().release(step.at, step.finger);
                    break;
                case S::Cancel:
                    input().cancel(step.finger);
                    break;
                case S::Frames:
                    frames().steps(step.finger);
                    break;
            }
        }
        // Gives the scale feedback time to finish, so that the scale check below sees the resting
        // value of 1 and the next case starts from an idle button.
        frames().steps(10);
        EXPECT_EQ(seen.enter, c.enter) << c.name;
        EXPECT_EQ(seen.end, c.end) << c.name;
        EXPECT_EQ(seen.cancel, c.cancel) << c.name;
        EXPECT_FALSE(bt1->isPressed()) << c.name;
        EXPECT_FLOAT_EQ(bt1->scaleX(), 1.0f) << c.name;
    }
}

TEST_F(UIButtonTest, ATouchThatScrolledWithItsListIsACancelUnlessTheCheckIsIgnored) {
    cc::UIButton* bt1 = button("bt1");
    struct Case {
        const char* name;
        float shift;
        bool ignore;
        int end, cancel;
    };
    // The limit is inclusive: a shift of 19 still clicks, while exactly 20 turns the release into
    // a cancel. The last case repeats 25 with the check ignored and gets its click back.
    const Case cases[] = {
        {"moved 19", 19, false, 1, 0},
        {"moved 20", 20, false, 0, 1},
        {"moved 25", 25, false, 0, 1},
        {"moved 25, check ignored", 25, true, 1, 0},
    };
    for (const Case& c : cases) {
        Seen seen;
        watch(bt1, seen);
        ui()->setIgnoreScrollCheck(c.ignore);
        // Undoes the shift of the previous case, so that each distance is measured from the same
        // starting place.
        form->setPosition({0, 0});
        input().press(centreOf(bt1));
        form->setPosition({0, c.shift});  // the list carries the button up
        input().release(centreOf(bt1));   // the finger followed: the touch ends on the button
        EXPECT_EQ(seen.end, c.end) << c.name;
        EXPECT_EQ(seen.cancel, c.cancel) << c.name;
    }
}

TEST_F(UIButtonTest, PressModeZeroScalesTheButtonDownAndBack) {
    cc::UIButton* bt1 = button("bt1");
    input().press(centreOf(bt1));
    // Six frames are enough for the scale to run its full way, down to 0.7 here and back to 1
    // after the finger leaves.
    frames().steps(6);
    EXPECT_FLOAT_EQ(bt1->scaleX(), 0.7f);
    EXPECT_TRUE(bt1->isPressed());
    input().move({650, 50});  // leaving restores the face
    frames().steps(6);
    EXPECT_FLOAT_EQ(bt1->scaleX(), 1.0f);
    input().release({650, 50});
}

TEST_F(UIButtonTest, PressReleaseAndClickActionsRunInThatOrder) {
    cc::UIButton* acts = button("acts");
    // Drops whatever was recorded while the form was opening, so the list holds only the ids this
    // tap causes.
    actionCalls.clear();
    input().tap(centreOf(acts));
    EXPECT_EQ(actionIds(), (std::vector<int>{3, 4, 7}));
    // A cancelled press runs the release action but no click action.
    actionCalls.clear();
    input().press(centreOf(acts));
    input().release({650, 50});
    EXPECT_EQ(actionIds(), (std::vector<int>{3, 4}));
    EXPECT_FLOAT_EQ(acts->scaleX(), 1.0f);  // an action replaces the scale feedback
}

TEST_F(UIButtonTest, PressModeOneShowsThePressedAnimationAndBackTheNormalOne) {
    cc::UIButton* faces = button("faces");
    // The pressed face comes from the anim2 entry (ui_b 1) and the normal face from anim (ui_a 0).
    // The class id of the player, 1 or 0, therefore tells below which of the two is showing.
    EXPECT_EQ(faces->getPressedAnimation(), cc::AnimationID(1, 1, 0, true, cc::APS_ONCE));
    EXPECT_EQ(faces->getNormalAnimation(), cc::AnimationID(0, 0));
    EXPECT_TRUE(faces->isTranslate());
    input().press(centreOf(faces));
    frames().step();
    EXPECT_EQ(faces->getAniPlayer()->getAniPlayer()->getClassID(), 1);
    input().release(centreOf(faces));
    frames().step();
    EXPECT_EQ(faces->getAniPlayer()->getAniPlayer()->getClassID(), 0);
    EXPECT_FLOAT_EQ(faces->scaleX(), 1.0f);
}

TEST_F(UIButtonTest, NoTouchWhileTheEnterActionRunsOrTheTouchIsOff) {
    cc::UIButton* late = button("late");
    Seen seen;
    watch(late, seen);
    // Guards the test itself: if the enter action were not running yet, the ignored tap below
    // would prove nothing.
    ASSERT_TRUE(late->isRunningEnterOrOutAction());
    input().tap(centreOf(late));
    EXPECT_EQ(seen.enter, 0);
    // Long enough for the enter action to end, after which the same tap goes through.
    frames().advance(0.3);
    input().tap(centreOf(late));
    EXPECT_EQ(seen.end, 1);

    // Three taps follow, each blocked by one cause alone: touch switched off, button hidden, guard
    // counter above zero. Each cause is undone before the next is set, so one block cannot hide
    // the failure of another.
    late->setEnableUserTouch(false);
    input().tap(centreOf(late));
    late->setEnableUserTouch(true);
    late->setVisible(false);
    input().tap(centreOf(late));
    late->setVisible(true);
    ui()->setSingleTouchCounter(3);  // the touch guard
    input().tap(centreOf(late));
    // No frame passes here that could count the guard down, so it is cleared by hand.
    ui()->setSingleTouchCounter(0);
    late->runOutAction();  // 0.2 s under tag 101 (no out action id: nothing runs)
    // Still 1 from the earlier successful tap, which shows that none of the three blocked taps
    // reached the button.
    EXPECT_EQ(seen.enter, 1);
    input().tap(centreOf(late));
    EXPECT_EQ(seen.end, 2);
}

TEST_F(UIButtonTest, TheTouchGuardHoldsOffSingleAndMultiTouchPresses) {
    for (const char* name : {"bt1", "multi"}) {
        cc::UIButton* b = button(name);
        // A multi-touch button accepts a finger of any id, so it is tried with id 1, while the
        // plain button is tried with id 0.
        const int finger = b->isMultiTouch() ? 1 : 0;
        Seen seen;
        watch(b, seen);
        ui()->setSingleTouchCounter(3);
        input().tap(centreOf(b), finger);
        EXPECT_EQ(seen.enter, 0) << name;
        EXPECT_FALSE(b->isPressed()) << name;
        frames().steps(3);  // the guard counts down once a frame
        input().tap(centreOf(b), finger);
        EXPECT_EQ(seen.enter, 1) << name;
        EXPECT_EQ(seen.end, 1) << name;
    }
}

// A handler that sets a new callback of its kind on its own button, then goes on with what it
// captured: the running closure must outlive the replacement.
TEST_F(UIButtonTest, AHandlerMayReplaceItsOwnCallback) {
    using Setter = std::function<void(cc::UIButton*, cc::UITouchCallback)>;
    // Pairs a callback setter with the gesture that fires that callback, so one loop can cover all
    // six kinds.
    struct Case {
        const char* name;
        Setter set;
        std::function<void(cc::UIButton*)> gesture;
    };
    auto tap = [this](cc::UIButton* b) { input().tap(centreOf(b)); };
    const Case cases[] = {
        {"enter", [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchEnterCallback(std::move(f)); },
         tap},
        {"end", [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchEndCallback(std::move(f)); }, tap},
        {"cancel", [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchCancelCallback(std::move(f)); },
         [this](cc::UIButton* b) {
             input().press(centreOf(b));
             input().release({650, 50});
         }},
        {"double", [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchDoubleCallback(std::move(f)); },
         [this, tap](cc::UIButton* b) {
             tap(b);
             frames().advance(0.05);
             tap(b);
         }},
        {"touching", [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchingCallback(std::move(f)); },
         [this](cc::UIButton* b) {
             input().press(centreOf(b));
             frames().advance(0.2);
             input().release(centreOf(b));
         }},
        {"hold",
         [](cc::UIButton* b, cc::UITouchCallback f) { b->setTouchAndHoldCallback(std::move(f), 0.1f); },
         [this](cc::UIButton* b) {
             // Holds for 0.3 s, well past the 0.1 s hold time given to the setter above.
             input().press(centreOf(b));
             frames().advance(0.3);
             input().release(centreOf(b));
         }},
    };
    for (const char* name : {"bt1", "multi"}) {
        for (const Case& c : cases) {
            cc::UIButton* b = button(name);
            std::string log;
            // The handler below keeps a reference to this setter. It refers into the cases table,
            // which outlives the loop, and not to a temporary.
            const Setter& set = c.set;
            set(b, [&log, &set, note = std::string(64, '*')](cc::UIBase* self) {
                set(static_cast<cc::UIButton*>(self), [](cc::UIBase*) {});
                // Reads the captured text after the handler has replaced itself. With 64
                // characters the text is too long for the usual small-string buffer and lives on
                // the heap, so a closure destroyed too early would be reading freed memory here.
                log += note;
            });
            c.gesture(b);
            frames().advance(1.0);
            // Exactly one copy is expected, even for the touching callback that would otherwise
            // fire repeatedly, because the first call swaps in an empty handler. That handler also
            // stays on the button, so later cases do not write to a log that no longer exists.
            EXPECT_EQ(log, std::string(64, '*')) << name << " " << c.name;
        }
    }
}

TEST_F(UIButtonTest, TwoTapsWithinFourTicksAreADoubleTapAndAThirdStartsANewPair) {
    cc::UIButton* bt1 = button("bt1");
    int doubles = 0;
    bt1->setTouchDoubleCallback([&](cc::UIBase*) { ++doubles; });
    struct Case {
        const char* name;
        std::vector<double> gaps;  // seconds between the taps
        int doubles;
    };
    // Taps pair up without overlapping: of three quick taps the first two make a pair and the
    // third waits alone, giving 1, while four make two pairs.
    const Case cases[] = {
        {"two quick taps", {0.1}, 1},
        {"too slow", {0.35}, 0},
        {"three quick taps", {0.05, 0.05}, 1},
        {"four quick taps", {0.05, 0.05, 0.05}, 2},
    };
    for (const Case& c : cases) {
        doubles = 0;
        frames().advance(1.0);  // lets any pending first tap expire
        input().tap(centreOf(bt1));
        for (double gap : c.gaps) {
            frames().advance(gap);
            input().tap(centreOf(bt1));
        }
        EXPECT_EQ(doubles, c.doubles) << c.name;
        // Each case starts with a fresh pair.
        frames().advance(1.0);
        // These two taps are a second apart, far beyond the 0.35 s that already fails to pair, so
        // they do not form a double tap. The wait at the top of the loop then lets the last one
        // expire.
        input().tap(centreOf(bt1));
        frames().advance(1.0);
        input().tap(centreOf(bt1));
        doubles = 0;
    }
}

TEST_F(UIButtonTest, HoldFiresOncePerPressAndTouchingEveryTick) {
    cc::UIButton* bt1 = button("bt1");
    int holds = 0;
    int touching = 0;
    bt1->setTouchAndHoldCallback([&](cc::UIBase*) { ++holds; }, 0.5f);
    bt1->setTouchingCallback([&](cc::UIBase*) { ++touching; });
    input().press(centreOf(bt1));
    // Stops short of the 0.5 s hold time. The next advance brings the press to 0.7 s and fires the
    // hold, and a further second must not fire it again.
    frames().advance(0.4);
    EXPECT_EQ(holds, 0);
    EXPECT_GE(touching, 7);
    frames().advance(0.3);
    EXPECT_EQ(holds, 1);
    frames().advance(1.0);
    EXPECT_EQ(holds, 1);
    input().release(centreOf(bt1));
    // The count is saved at the release, so the comparison does not depend on how many ticks the
    // press lasted.
    const int afterRelease = touching;
    frames().advance(0.5);
    EXPECT_EQ(touching, afterRelease);

    // A system cancel ends the press: nothing follows it.
    input().press(centreOf(bt1));
    // The press is cancelled at 0.2 s, before the hold is due. The full second that follows would
    // pass the 0.5 s mark if the timer were still running.
    frames().advance(0.2);
    input().cancel();
    const int atCancel = touching;
    frames().advance(1.0);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(touching, atCancel);
    // The next press holds again.
    input().press(centreOf(bt1));
    // The hold time is counted anew for each press: 0.6 s passes the 0.5 s limit on its own and
    // brings the total to 2.
    frames().advance(0.6);
    EXPECT_EQ(holds, 2);
    input().release(centreOf(bt1));
}

TEST_F(UIButtonTest, MultiTouchButtonTracksOneFingerOfAnyId) {
    cc::UIButton* multi = button("multi");
    ASSERT_TRUE(multi->isMultiTouch());
    Seen seen;
    watch(multi, seen);
    const engine::Vec2 in = centreOf(multi);
    // Finger 2 is tracked from here, so the press and release of finger 0 change no counter, and
    // only the release of finger 2 gives the click.
    input().press(in, 2);
    input().press(in, 0);  // a second finger while one is tracked
    input().release(in, 0);
    EXPECT_EQ(seen.enter, 1);
    EXPECT_EQ(seen.end, 0);
    input().release(in, 2);
    EXPECT_EQ(seen.end, 1);

    // Leaving the rectangle ends the tracking with a cancel.
    input().press(in, 1);
    input().move({650, 50}, 1);
    // The finger is back on the button, but tracking ended when it left, so this release adds
    // neither an end nor a second cancel.
    input().release(in, 1);
    EXPECT_EQ(seen.cancel, 1);
    EXPECT_EQ(seen.end, 1);
    // A system cancel ends it too.
    input().press(in, 3);
    input().cancel(3);
    EXPECT_EQ(seen.cancel, 2);
    EXPECT_FALSE(multi->isPressed());
    // Its touch switch is its own flag.
    multi->setTouchEnable(false);
    EXPECT_FALSE(multi->isTouchEnable());
    input().tap(in);
    // The three enters came from fingers 2, 1 and 3 above; the tap with touch switched off adds
    // none.
    EXPECT_EQ(seen.enter, 3);
}

TEST_F(UIButtonTest, AMirroredButtonWritesTheControlStateStore) {
    cc::ControlManager* store = cc::ControlManager::getInstance();
    // Makes index 0, the one the mirror button writes to, the only index in the list. The size is
    // set before the press because writes outside the list are dropped.
    store->initButtonControlCount(1);
    cc::UIButton* mirror = button("mirror");
    using CS = cc::ControlManager;
    input().press(centreOf(mirror));
    EXPECT_FALSE(store->testButtonState(0, CS::CS_TOUCH_BEGAN));  // written on the next turn
    frames().step();
    EXPECT_TRUE(store->testButtonState(0, CS::CS_TOUCH_BEGAN));
    frames().step();
    EXPECT_FALSE(store->testButtonState(0, CS::CS_TOUCH_BEGAN));  // and cleared one turn later
    frames().advance(0.1);
    EXPECT_TRUE(store->testButtonState(0, CS::CS_TOUCHING));
    // The touching state falls at once, with no frame in between, while the clicked state is read
    // after the next turn.
    input().release(centreOf(mirror));
    EXPECT_FALSE(store->testButtonState(0, CS::CS_TOUCHING));
    frames().step();
    EXPECT_TRUE(store->testButtonState(0, CS::CS_CLICKED));

    // Inactive, or outside the sized list: writes are dropped.
    store->setButtonState(3, CS::CS_TOUCHING, true);
    EXPECT_FALSE(store->testButtonState(3, CS::CS_TOUCHING));
    // Index 0 lies inside the list, so only the inactive store can be the reason why this write is
    // dropped.
    store->setActivate(false);
    store->setButtonState(0, CS::CS_TOUCHING, true);
    EXPECT_FALSE(store->testButtonState(0, CS::CS_TOUCHING));
    // Touching clears "released".
    store->setActivate(true);
    store->setButtonState(0, CS::CS_RELEASED, true);
    store->setButtonState(0, CS::CS_TOUCHING, true);
    EXPECT_FALSE(store->testButtonState(0, CS::CS_RELEASED));
}

}  // namespace
