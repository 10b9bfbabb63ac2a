/*
 * Checks who hears an event, in what order, and who stops hearing it after a claim, a swallow or a
 * removal. Touch rules are table rows: each row becomes a set of listeners, a script of operations
 * and one expected trace string. The other cases drive named, key and multi-touch dispatch
 * directly. All of them use the fixture's events object, and callbacks write to locals captured by
 * reference, so those locals must outlive the last dispatch.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core_world.h"

namespace engine::test {
namespace {

using Dispatch = CoreWorld;

// A listener in a scenario: bound to a node at z (fixed == 0) or fixed at a priority.
struct ListenerSpec {
    std::string name;
    int z = 0;
    int fixed = 0;
    // What onBegan answers; after false the listener gets no move or end for that touch.
    bool claims = true;
    // Takes effect only together with a claim: a swallowing listener that answers false lets the
    // touch go on to those behind it.
    bool swallows = false;
    bool stops = false;  // calls stopPropagation in every callback
};

// One table row. Listeners are registered in the order given, which decides who is in front when
// two share a z.
struct Scenario {
    const char* label;
    std::vector<ListenerSpec> listeners;
    // There is also ~name, which switches swallowing on for that listener part way through the
    // script.
    std::string
        script;  // ops separated by spaces: b0 (began id 0), m0, e0, c0, and "!name" pauses name's node
    std::string expected;
    // gtest finds this by argument-dependent lookup and prints the label for a row instead of the
    // raw bytes of the struct.
    friend void PrintTo(const Scenario& c, std::ostream* os) { *os << c.label; }
};

class Scenarios : public CoreWorld, public ::testing::WithParamInterface<Scenario> {};

// Each callback appends name, phase letter and touch id, so one string comparison checks who ran,
// how often and in what order. The multi-touch listener sets no end or cancel callback, which is
// why the expected strings hold no multi.e entry.
TEST_P(Scenarios, CallbacksPerListener) {
    const Scenario& sc = GetParam();
    std::string trace;
    std::map<std::string, Node*> nodes;
    std::map<std::string, TouchListener*> listeners;
    for (const auto& want : sc.listeners) {
        auto* l = TouchListener::create();
        const std::string n = want.name;
        const bool stops = want.stops;
        l->setSwallow(want.swallows);
        const bool claims = want.claims;
        // The name and flags are captured by value because they end with this pass of the loop,
        // before the script fires the callbacks; trace lives on and goes by reference.
        l->onBegan = [&trace, n, claims, stops](Touch* t, Event* e) {
            trace += n + ".b" + std::to_string(t->id()) + " ";
            if (stops) e->stopPropagation();
            return claims;
        };
        l->onMoved = [&trace, n, stops](Touch* t, Event* e) {
            trace += n + ".m" + std::to_string(t->id()) + " ";
            if (stops) e->stopPropagation();
        };
        l->onEnded = [&trace, n](Touch* t, Event*) { trace += n + ".e" + std::to_string(t->id()) + " "; };
        l->onCancelled = [&trace, n](Touch* t, Event*) { trace += n + ".c" + std::to_string(t->id()) + " "; };
        // Zero selects the node-bound path, so a row cannot ask for a fixed priority of 0.
        if (want.fixed != 0) {
            events.addFixed(l, want.fixed);
        } else {
            Node* node = Node::create();
            stage()->add(node, want.z);
            nodes[n] = node;
            events.add(l, node);
        }
        listeners[n] = l;
    }
    // A catch-all for touches that no single-touch listener swallowed. It comes after all of
    // those, even one with a positive fixed priority: late.b0, then multi.b0.
    auto* multi = MultiTouchListener::create();
    multi->onBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts)
            trace += "multi.b" + std::to_string(t->id()) + " ";
    };
    multi->onMoved = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts)
            trace += "multi.m" + std::to_string(t->id()) + " ";
    };
    events.add(multi, stage());
    // Touches live across operations, keyed by id, so m1 and e1 act on the object that b1 began.
    // Inserting another id leaves the existing elements where they are.
    std::map<int, Touch> touches;
    size_t pos = 0;
    const std::string& s = sc.script;
    while (pos < s.size()) {
        size_t end = s.find(' ', pos);
        if (end == std::string::npos) end = s.size();
        const std::string op = s.substr(pos, end - pos);
        // For the last operation end is s.size(), so pos goes one past it and the loop stops: "b0
        // m0" has size 5 and pos runs 0, 3, 6. A doubled space gives an empty operation, which is
        // passed over.
        pos = end + 1;
        if (op.empty()) continue;
        if (op[0] == '!') {
            // at() throws for a fixed listener, which has no entry in nodes, so only node-bound
            // names can be paused.
            nodes.at(op.substr(1))->pause();
            continue;
        }
        if (op[0] == '~') {  // switch swallowing on
            listeners.at(op.substr(1))->setSwallow(true);
            continue;
        }
        const int id = std::stoi(op.substr(1));
        // An id not seen before gets a new Touch here, and begin then gives it its id, so a script
        // starts each id with a b.
        Touch& t = touches[id];
        TouchPhase phase = TouchPhase::Began;
        switch (op[0]) {
            case 'b':
                t.begin(id, {0, 0}, {0, 0});
                break;
            case 'm':
                t.moveTo({1, 1}, {1, 1});
                phase = TouchPhase::Moved;
                break;
            case 'e':
                phase = TouchPhase::Ended;
                break;
            // A c operation lands here, as does any letter not listed above.
            default:
                phase = TouchPhase::Cancelled;
        }
        events.dispatchTouches(phase, {&t});
    }
    // Entries end with a space; dropping the last one lets the expected strings be written without
    // it. The check is needed because pop_back on an empty string is undefined.
    if (!trace.empty()) trace.pop_back();
    EXPECT_EQ(trace, sc.expected) << sc.label;
}

// Listener fields are positional: name, z, fixed, claims, swallows, stops. In the mid-gesture row
// both nodes claim b0 and hear the first m0; after ~front the second m0 and the e0 end at front,
// so an earlier claim does not shield back. In the stopPropagation row front swallows nothing, yet
// its stop comes before back has had a turn, so back never begins.
INSTANTIATE_TEST_SUITE_P(
    Table, Scenarios,
    ::testing::Values(Scenario{"front-most node first, then behind; both claim",
                               {{"back", 0}, {"front", 5}},
                               "b0 m0 e0",
                               "front.b0 back.b0 multi.b0 front.m0 back.m0 multi.m0 front.e0 back.e0"},
                      Scenario{"a swallowing claimant hides the touch",
                               {{"back", 0}, {"front", 5, 0, true, true}},
                               "b0 m0 e0",
                               "front.b0 front.m0 front.e0"},
                      Scenario{"a began answered false gets nothing more",
                               {{"back", 0}, {"front", 5, 0, false, true}},
                               "b0 m0 e0",
                               "front.b0 back.b0 multi.b0 back.m0 multi.m0 back.e0"},
                      Scenario{"fixed negative, nodes, fixed positive",
                               {{"late", 0, 10}, {"node", 0}, {"early", 0, -5}, {"earliest", 0, -9}},
                               "b0",
                               "earliest.b0 early.b0 node.b0 late.b0 multi.b0"},
                      Scenario{"swallowing switched on mid-gesture",
                               {{"back", 0}, {"front", 5}},
                               "b0 m0 ~front m0 e0",
                               "front.b0 back.b0 multi.b0 front.m0 back.m0 multi.m0 front.m0 front.e0"},
                      Scenario{"stopPropagation ends the event",
                               {{"back", 0}, {"front", 5, 0, true, false, true}},
                               "b0 m0",
                               "front.b0 front.m0"},
                      Scenario{"paused nodes are skipped",
                               {{"back", 0}, {"front", 5}},
                               "!front b0 e0",
                               "back.b0 multi.b0 back.e0"},
                      Scenario{"touches are tracked per id",
                               {{"only", 0, 0, true, true}},
                               "b0 b1 m1 e0 m1 e1",
                               "only.b0 only.b1 only.m1 only.e0 only.m1 only.e1"},
                      Scenario{"same z: the later added node is in front",
                               {{"first", 0}, {"second", 0}},
                               "b0",
                               "second.b0 first.b0 multi.b0"}));

TEST_F(Dispatch, ListenersAddedDuringADispatchJoinTheNextOneRemovedAreSkippedAtOnce) {
    std::string trace;
    auto* late = NamedListener::create("go", [&](NamedEvent*) { trace += "late "; });
    auto* victim = NamedListener::create("go", [&](NamedEvent*) { trace += "victim "; });
    events.addFixed(NamedListener::create("go",
                                          [&](NamedEvent*) {
                                              trace += "first ";
                                              // late gets the same priority as the running
                                              // listener, behind it, so walking the live list
                                              // would reach it in this same dispatch. The check
                                              // keeps the second dispatch from registering it
                                              // twice.
                                              if (!late->isRegistered()) events.addFixed(late, 1);
                                              // victim is at priority 2 and has not had its turn
                                              // yet, so the removal must count within the running
                                              // dispatch. The second dispatch repeats the call on
                                              // a listener that is no longer registered.
                                              events.remove(victim);
                                          }),
                    1);
    events.addFixed(victim, 2);
    events.dispatchNamed("go");
    EXPECT_EQ(trace, "first ");
    trace.clear();
    events.dispatchNamed("go");
    EXPECT_EQ(trace, "first late ");
}

TEST_F(Dispatch, NamedEventsCarryTheirDataOrNull) {
    std::vector<void*> got;
    events.onNamed("EVENT_JUMP_LEVEL", [&](NamedEvent* e) { got.push_back(e->userData()); });
    int level = 12;
    // got keeps the address of level, not a copy of 12, so level has to live until the cast below.
    events.dispatchNamed("EVENT_JUMP_LEVEL", &level);
    events.dispatchNamed("EVENT_JUMP_LEVEL");
    events.dispatchNamed("OTHER", &level);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(*static_cast<int*>(got[0]), 12);
    EXPECT_EQ(got[1], nullptr);
    events.removeNamed("EVENT_JUMP_LEVEL");
    events.dispatchNamed("EVENT_JUMP_LEVEL", &level);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(Dispatch, KeysReachRunningNodesOnly) {
    std::vector<int> front, back;
    Ptr<Node> offStage = Node::create();
    auto* a = KeyListener::create();
    a->onReleased = [&](int code, Event*) { front.push_back(code); };
    auto* b = KeyListener::create();
    b->onReleased = [&](int code, Event*) { back.push_back(code); };
    events.add(a, stage());
    events.add(b, offStage);
    // true is the press and false the release; only onReleased is set, so front gets one entry,
    // not two.
    events.dispatchKey(kKeyBack, true);
    events.dispatchKey(kKeyBack, false);
    EXPECT_EQ(front, std::vector<int>{6});
    EXPECT_TRUE(back.empty());
}

TEST_F(Dispatch, NestedDispatchAndSelfRemovalAreSafe) {
    int outer = 0, inner = 0;
    NamedListener* self = nullptr;
    // self is captured by reference because it is filled in only when onNamed returns, which is
    // before the first dispatch reads it.
    self = events.onNamed("outer", [&](NamedEvent*) {
        ++outer;
        events.dispatchNamed("inner");
        events.remove(self);
    });
    events.onNamed("inner", [&](NamedEvent*) { ++inner; });
    events.dispatchNamed("outer");
    events.dispatchNamed("outer");
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(Dispatch, NodeBoundListenersEndWithTheNode) {
    int calls = 0;
    auto* l = NamedListener::create("x", [&](NamedEvent*) { ++calls; });
    // Holds the listener past the end of its node, so isRegistered can still be asked afterwards.
    Ptr<NamedListener> keep(l);
    {
        Ptr<Node> node = Node::create();
        stage()->add(node);
        events.add(l, node);
        events.dispatchNamed("x");
        node->detach(false);  // not running: skipped, still registered
        events.dispatchNamed("x");
        EXPECT_TRUE(l->isRegistered());
        // The stage has let the node go and this drops the pool's reference, so the local Ptr is
        // the last owner and the block's end destroys the node.
        ReleasePool::frame().drain();
    }
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(Dispatch, MultiTouchListenersGetTheTouchesNobodySwallowed) {
    std::vector<int> multi;
    auto* grabber = TouchListener::create();
    grabber->setSwallow(true);
    grabber->onBegan = [](Touch* t, Event*) { return t->id() == 1; };  // claims finger 1 only
    events.add(grabber, stage());
    auto* all = MultiTouchListener::create();
    all->onBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts)
            multi.push_back(t->id());
    };
    events.addFixed(all, 5);
    Touch a, b;
    a.begin(0, {}, {});
    b.begin(1, {}, {});
    // Finger 1 is claimed and swallowed, finger 0 is refused, so the list that reaches the
    // multi-touch listener shrinks from {0, 1} to {0}.
    events.dispatchTouches(TouchPhase::Began, {&a, &b});
    EXPECT_EQ(multi, std::vector<int>{0});
}

TEST_F(Dispatch, ATouchListenerRemovingItselfLetsTheOthersGoOn) {
    std::string trace;
    // The Ptr keeps the listener usable after it removes itself: its callback still has to return,
    // and hasClaimed is asked at the end.
    Ptr<TouchListener> self = TouchListener::create();
    self->onBegan = [&](Touch*, Event*) {
        trace += "self ";
        events.remove(self);
        // A claim answered after the removal must not stick, or the move would reach self as well.
        return true;
    };
    self->onMoved = [&](Touch*, Event*) { trace += "self.m "; };
    auto* other = TouchListener::create();
    other->onBegan = [&](Touch*, Event*) {
        trace += "other ";
        return true;
    };
    other->onMoved = [&](Touch*, Event*) { trace += "other.m "; };
    events.addFixed(self, -1);
    events.addFixed(other, 1);
    Touch t;
    t.begin(0, {}, {});
    events.dispatchTouches(TouchPhase::Began, {&t});
    t.moveTo({1, 1}, {1, 1});
    events.dispatchTouches(TouchPhase::Moved, {&t});
    EXPECT_EQ(trace, "self other other.m ");
    EXPECT_FALSE(self->hasClaimed(0));
}

// The visit order that decides which node-bound listener is front-most is kept between dispatches;
// every change of the trees or of the roots between two dispatches must show in the next one.
TEST_F(Dispatch, FrontMostOrderFollowsTreeChangesBetweenDispatches) {
    std::string trace;
    std::map<std::string, Node*> nodes;
    auto bind = [&](const std::string& name, Node* parent, int z) {
        Node* node = Node::create();
        parent->add(node, z);
        nodes[name] = node;
        auto* l = NamedListener::create("ping", [&trace, name](NamedEvent*) { trace += name + " "; });
        events.add(l, node);
    };
    // a and b share z 0 and b came later, so b is in front; c, a child of a at z 0, is in front of
    // its parent. That gives b c a.
    bind("a", stage(), 0);
    bind("b", stage(), 0);
    bind("c", nodes["a"], 0);
    auto ping = [&] {
        trace.clear();
        events.dispatchNamed("ping");
        return trace;
    };
    Ptr<Node> otherRoot = Node::create();
    // Only running nodes get events, so this root is entered by hand, and left by hand at the end,
    // since the fixture's dropStage knows only its own stage.
    otherRoot->onStageEnter();
    struct Step {
        const char* label;
        std::function<void()> change;
        std::string expected;
    };
    // The changes add up, so the order of the rows matters. With c at z -1 it falls behind a; once
    // b hangs under c it is in front of c but still behind a, which gives a b c.
    const std::vector<Step> steps = {
        {"as built", [] {}, "b c a "},
        {"nothing changed", [] {}, "b c a "},
        {"a comes to the front", [&] { nodes["a"]->setZ(3); }, "c a b "},
        {"c goes behind a", [&] { nodes["c"]->setZ(-1); }, "a c b "},
        {"b moves under c",
         [&] {
             // The hold keeps b alive between the two parents. Passing false skips the cleanup,
             // which would end b's listener.
             Ptr<Node> hold(nodes["b"]);
             stage()->remove(nodes["b"], false);
             nodes["c"]->add(nodes["b"]);
         },
         "a b c "},
        {"a new node in front of everything", [&] { bind("d", stage(), 9); }, "d a b c "},
        {"the roots put another tree in front",
         [&] {
             // Roots are listed from back to front: the last one is front-most, so swapping the
             // two moves e from first to last.
             events.setRoots([&] { return std::vector<Node*>{stage(), otherRoot.get()}; });
             bind("e", otherRoot.get(), 0);
         },
         "e d a b c "},
        {"the roots change again",
         [&] { events.setRoots([&] {
                   return std::vector<Node*>{otherRoot.get(), stage()};
               }); },
         "d a b c e "},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(ping(), step.expected) << step.label;
    }
    // Takes out the function that refers to this test's locals, as events outlives them.
    events.setRoots({});
    otherRoot->onStageExit();
}

}  // namespace
}  // namespace engine::test
