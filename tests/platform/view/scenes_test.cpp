/*
 * Checks when the scene manager carries out a switch, which callbacks the two scenes get and in
 * what order, and what a transition does to input and drawing. Many cases use scenes that write
 * each callback under their own name into one shared trace. The usual path is to run a first
 * scene, ask for a replacement, step frames and compare; clearing the trace in between leaves only
 * the entries of the switch.
 */
#include <string>
#include <vector>

#include "engine/view/scene.h"
#include "engine/view/transition.h"
#include "testing/harness.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

class Scenes : public EngineTest {
protected:
    std::vector<std::string> trace;
};

class Traced : public Scene {
public:
    // Sets the trace right after creation, because the stage callbacks use the pointer unchecked;
    // only the destructor tests it.
    static Traced* make(const std::string& name, std::vector<std::string>* trace) {
        auto* s = engine::create<Traced>();
        s->setName(name);
        s->trace_ = trace;
        return s;
    }
    ~Traced() override {
        if (trace_) trace_->push_back(name() + ".released");
    }
    void onStageEnter() override {
        // On the way in the base class acts first and the entry follows; on the way out the entry
        // comes before the base class acts.
        Scene::onStageEnter();
        trace_->push_back(name() + ".enter");
    }
    void onStageEnterDone() override {
        Scene::onStageEnterDone();
        trace_->push_back(name() + ".enterDone");
    }
    void onStageExitBegin() override {
        trace_->push_back(name() + ".exitBegin");
        Scene::onStageExitBegin();
    }
    void onStageExit() override {
        trace_->push_back(name() + ".exit");
        Scene::onStageExit();
    }
    void cleanup() override {
        trace_->push_back(name() + ".cleanup");
        Scene::cleanup();
    }
    std::vector<std::string>* trace_ = nullptr;
};

TEST_F(Scenes, SceneCoversTheVisibleSize) {
    context().view()->setDesignResolution(720, 1280, Fit::Width);
    Scene* s = Scene::create();
    EXPECT_EQ(s->contentSize(), context().view()->visibleSize());
    EXPECT_TRUE(s->ignoresAnchorForPosition());
    EXPECT_EQ(s->toWorld({0, 0}), Vec2(0, 0));
}

TEST_F(Scenes, FirstSceneEntersAtOnce) {
    context().scenes().run(Traced::make("a", &trace));
    // Both callbacks have arrived without a frame being stepped, unlike those of a replace.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enter", "a.enterDone"}));
    EXPECT_TRUE(context().scenes().running()->isRunning());
}

TEST_F(Scenes, PlainReplaceWaitsForPhaseFive) {
    context().scenes().run(Traced::make("a", &trace));
    frames().step();  // from now on only the scene manager holds a
    trace.clear();
    context().scenes().replace(Traced::make("b", &trace));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(context().scenes().hasPendingSwitch());
    frames().step();
    // The old scene is torn down and released before the new one enters, so the two are never on
    // the stage together.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.exitBegin", "a.exit", "a.cleanup", "a.released", "b.enter",
                                               "b.enterDone"}));
    EXPECT_EQ(context().scenes().running()->name(), "b");
}

TEST_F(Scenes, TheLastReplaceOfAFrameWins) {
    context().scenes().run(Traced::make("a", &trace));
    context().scenes().replace(Traced::make("b", &trace));
    context().scenes().replace(Traced::make("c", &trace));
    // Cleared after both replaces, so only what the frame itself causes is counted, b's release
    // included.
    trace.clear();
    frames().step();
    // b is released unentered (at the second replace or at the latest in the frame's drain).
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.enter"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.released"), 1);
    EXPECT_EQ(context().scenes().running()->name(), "c");
}

TEST_F(Scenes, ASceneThatReplacesItselfStays) {
    Scene* a = Traced::make("a", &trace);
    context().scenes().run(a);
    int steps = 0;
    a->run(ForeverAction::create([&](double) { ++steps; }));
    trace.clear();
    context().scenes().replace(a);
    frames().steps(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(context().scenes().running(), a);
    // One step per frame: replacing a scene with itself neither cleans it up nor interrupts its
    // actions.
    EXPECT_EQ(steps, 2);
}

TEST_F(Scenes, FadeLastsItsDurationInFrameTimeUnderAnOverlay) {
    context().scenes().run(Traced::make("a", &trace));
    frames().step();
    trace.clear();
    Scene* b = Traced::make("b", &trace);
    context().scenes().replace(Transition::fade(1.5, b, {10, 20, 30}));
    frames().step();  // the switch: a exits, b enters and runs from now on
    // b.enterDone is absent: b is already running, but the callback is held back until the fade is
    // over.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.exitBegin", "a.exit", "a.cleanup", "a.released", "b.enter"}));
    EXPECT_EQ(context().scenes().running(), b);
    EXPECT_TRUE(context().scenes().isTransitioning());
    std::vector<int> opacity;
    int doneFrame = 0;
    // Counting starts at 1 so that 0 can mean "not finished". The limit of 95 leaves five spare
    // frames and ends the loop even if the fade never does.
    for (int i = 1; i <= 95 && !doneFrame; ++i) {
        frames().step();
        const auto overlays = draws().commandsOf("overlay");
        if (!context().scenes().isTransitioning()) {
            doneFrame = i;
            EXPECT_TRUE(overlays.empty());
        } else {
            ASSERT_EQ(overlays.size(), 1u);
            EXPECT_EQ(overlays[0]->color.rgb(), (Color3B{10, 20, 30}));
            opacity.push_back(overlays[0]->color.a);
        }
    }
    // 1.5 s is 90 frames, counted after the frame of the switch.
    EXPECT_EQ(doneFrame, 90);
    EXPECT_EQ(trace.back(), "b.enterDone");
    // Frames 1 to 89 draw the overlay; in frame 90 the transition has ended and nothing is
    // recorded, hence 89 values.
    ASSERT_EQ(opacity.size(), 89u);
    // A linear rise to 255 over 45 frames gives about 5.7 in the first frame, and the fall mirrors
    // it in frame 89.
    EXPECT_LT(opacity.front(), 10);
    EXPECT_EQ(opacity[44], 255);  // half way (frame 45 of 90)
    EXPECT_LT(opacity.back(), 10);
}

TEST_F(Scenes, PlainTransitionDelaysEnterDoneWithoutOverlay) {
    context().scenes().run(Traced::make("a", &trace));
    context().scenes().replace(Transition::plain(0.5, Traced::make("b", &trace)));
    frames().step();
    trace.clear();
    // 0.5 s is 30 frames after the switch: 29 of them pass in silence and the thirtieth brings
    // enterDone.
    frames().steps(29);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(draws().commandsOf("overlay").empty());
    frames().step();
    EXPECT_EQ(trace, (std::vector<std::string>{"b.enterDone"}));
}

TEST_F(Scenes, AZeroLengthFadeIsAPlainReplace) {
    context().scenes().run(Traced::make("a", &trace));
    context().scenes().replace(Transition::fade(0, Traced::make("b", &trace)));
    frames().step();
    EXPECT_FALSE(context().scenes().isTransitioning());
    // With no duration to wait for, enterDone comes in the frame of the switch itself.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "b.enterDone"), trace.end());
}

TEST_F(Scenes, TouchesAndKeysAreDroppedDuringAFadeNamedEventsArrive) {
    context().scenes().run(Scene::create());
    Scene* b = Scene::create();
    int touches = 0, keys = 0, named = 0;
    auto* touch = TouchListener::create();
    touch->onBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    auto* key = KeyListener::create();
    key->onReleased = [&](int, Event*) { ++keys; };
    context().events().add(touch, b);
    context().events().add(key, b);
    context().events().add(NamedListener::create("n", [&](NamedEvent*) { ++named; }), b);
    context().scenes().replace(Transition::fade(1.0, b));
    // The first frame makes the switch and the second lies inside the fade, so the input below
    // meets a transition in progress.
    frames().steps(2);
    input().tap({100, 100});
    input().key(kKeyBack);
    context().events().dispatchNamed("n");
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(named, 1);
    // The fade takes 60 frames after the switch and so ends in frame 61; this reaches frame 62,
    // where input is delivered again.
    frames().steps(60);
    input().tap({100, 100});
    input().key(kKeyBack);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(Scenes, TouchesInProgressAreForgottenAtASwitch) {
    Scene* a = Scene::create();
    context().scenes().run(a);
    int ended = 0;
    auto* l = TouchListener::create();
    l->onBegan = [](Touch*, Event*) { return true; };
    l->onEnded = [&](Touch*, Event*) { ++ended; };
    // Registered with a fixed priority and not for scene a, so the listener is not tied to the
    // scene that goes away. A missing onEnded then shows that the touch was forgotten, not that
    // its listener left with the scene.
    context().events().addFixed(l, -1);
    input().press({50, 50});
    context().scenes().replace(Scene::create());
    frames().step();
    input().release({50, 50});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(context().view()->touchesInProgress(), 0u);
}

TEST_F(Scenes, TheBackKeyReachesOnlyTheFrontScene) {
    std::vector<std::string> got;
    auto keyed = [&](const std::string& name) {
        Scene* s = Scene::create();
        auto* l = KeyListener::create();
        // The name is copied because the listener outlives the call, and with it the string the
        // parameter refers to.
        l->onReleased = [&got, name](int code, Event*) {
            if (code == kKeyBack) got.push_back(name);
        };
        context().events().add(l, s);
        return s;
    };
    // Holding both scenes keeps the menu alive after the switch, so its silence cannot come from
    // its having been destroyed.
    Ptr<Scene> menu = keyed("menu");
    context().scenes().run(menu);
    Ptr<Scene> game = keyed("game");
    context().scenes().replace(game);
    frames().step();
    input().key(kKeyBack);
    EXPECT_EQ(got, std::vector<std::string>{"game"});
}

TEST_F(Scenes, ColorLayerRecordsOneColourCommand) {
    auto* layer = ColorLayer::create({255, 0, 0, 128}, 100, 50);
    layer->setName("shade");
    stage()->add(layer);
    frames().step();
    const auto colors = draws().commandsOf("color");
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0]->name, "shade");
    // The colour is recorded as given, not multiplied by its alpha: red stays 255 at alpha 128.
    EXPECT_EQ(colors[0]->color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(layer->contentSize(), (Size{100, 50}));
}

}  // namespace
}  // namespace engine::test
