/*
 * Exercises Node from child order and lookup through transforms, opacity and colour, stage hooks,
 * removal and drawing. Nodes go under the fixture's running stage() where entering or leaving
 * matters, and under a free root where only drawing does. A created node belongs to the frame pool
 * until a parent or a Ptr takes it, so tests that run frames attach or hold their nodes first.
 * Drawing is checked by visiting a root with a DrawRecorder and reading its commands back in
 * order.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core_world.h"
#include "engine/core/component.h"
#include "testing/test_actions.h"

namespace engine::test {
namespace {

using Nodes = CoreWorld;

// Reads children() as it stands, so a change of z must already show in the order by the time this
// is called.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->children())
        out.push_back(c->name());
    return out;
}

// The caller gets no reference of its own: the node has to go to a parent or a Ptr before the
// frame pool drains.
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

TEST_F(Nodes, ChildrenAreSortedByZThenArrival) {
    Node* root = stage();
    root->add(named("a"), 1);
    root->add(named("b"), -1);
    root->add(named("c"), 0);
    root->add(named("d"), 1);
    root->add(named("e"), -1);
    // Equal z falls back to arrival: -1 gives b then e, 0 gives c, 1 gives a then d.
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    root->childByName("a")->setZ(1);  // a new arrival stamp: behind d now
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "c", "d", "a"}));
    root->childByName("e")->setZ(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "c", "d", "a", "e"}));
}

TEST_F(Nodes, LookupByTagAndNameFindsTheFirstMatchInChildOrder) {
    Node* root = stage();
    Node* late = named("x");
    Node* early = named("x");
    root->add(late, 3, 42);
    root->add(early, 1, 42);
    // late was added first but sits at z 3, so early at z 1 comes before it in child order and
    // wins both lookups.
    EXPECT_EQ(root->childByTag(42), early);
    EXPECT_EQ(root->childByName("x"), early);
    // Tags and names changed after the add must show in the next lookup: 42 now leads to late, and
    // 7 to early.
    early->setTag(7);
    EXPECT_EQ(root->childByTag(42), late);
    EXPECT_EQ(root->childByTag(7), early);
    late->setName("y");
    EXPECT_EQ(root->childByName("y"), late);
    root->remove(early);
    EXPECT_EQ(root->childByTag(7), nullptr);
    EXPECT_EQ(root->childByName("x"), nullptr);
}

TEST_F(Nodes, TagMinusOneAndTheEmptyNameNeverMatch) {
    Node* root = stage();
    root->add(Node::create());  // tag -1, no name
    EXPECT_EQ(root->childByTag(Node::kNoTag), nullptr);
    EXPECT_EQ(root->childByName(""), nullptr);
    // An untagged child carries this very value, so treating it as a match would remove a child
    // nobody named.
    root->removeChildByTag(Node::kNoTag);
    EXPECT_EQ(root->childCount(), 1u);
}

TEST_F(Nodes, LookupAmongManyChildren) {
    Node* root = stage();
    // z runs 0, 1, 2 while the tags rise, so tag and position differ: tag 1 sits at index 367,
    // behind the 367 children with z 0.
    for (int i = 0; i < 1100; ++i)
        root->add(Node::create(), i % 3, i);
    for (int i : {0, 1, 550, 1099}) {
        Node* c = root->childByTag(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag(), i);
    }
    EXPECT_EQ(root->childByTag(1100), nullptr);
}

TEST_F(Nodes, AddingRefusesSecondParentsAndCycles) {
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->add(a);
    a->add(b);
    // Each refused add leaves the tree as it was: b already has a parent, a is above b, and a
    // cannot be its own child. So a ends with b alone.
    stage()->add(b);
    EXPECT_EQ(b->parent(), a);
    b->add(a);
    EXPECT_EQ(a->parent(), stage());
    a->add(a);
    EXPECT_EQ(a->childCount(), 1u);
}

// setup is a plain function pointer, so the lambdas in the table cannot capture; they work only on
// the node they are handed.
struct TransformCase {
    const char* label;
    void (*setup)(Node*);
    Vec2 local;
    Vec2 world;
};

TEST_F(Nodes, TransformsMapNodePointsToWorldPoints) {
    const TransformCase cases[] = {
        {"position", [](Node* n) { n->setPosition(10, 20); }, {1, 2}, {11, 22}},
        {"anchor in the middle",
         [](Node* n) {
             // Half of 100 by 50 is (50, 25), so the node's origin lands at (200 - 50, 100 - 25) =
             // (150, 75).
             n->setContentSize({100, 50});
             n->setAnchor({0.5f, 0.5f});
             n->setPosition(200, 100);
         },
         {0, 0},
         {150, 75}},
        {"anchor ignored",
         [](Node* n) {
             n->setContentSize({100, 50});
             n->setAnchor({0.5f, 0.5f});
             // With the same size and anchor as the case before, the position now places the
             // origin itself, with no (50, 25) taken off.
             n->setIgnoresAnchorForPosition(true);
             n->setPosition(200, 100);
         },
         {0, 0},
         {200, 100}},
        {"scale", [](Node* n) { n->setScale(2, 3); }, {1, 1}, {2, 3}},
        {"rotation 90 is clockwise", [](Node* n) { n->setRotation(90); }, {1, 0}, {0, -1}},
        {"rotation about the anchor",
         [](Node* n) {
             // The origin lies (-5, -5) from the anchor; half a turn makes that (5, 5), so it
             // lands at (105, 105).
             n->setContentSize({10, 10});
             n->setAnchor({0.5f, 0.5f});
             n->setPosition(100, 100);
             n->setRotation(180);
         },
         {0, 0},
         {105, 105}},
        {"rotationX turns only the x axis", [](Node* n) { n->setRotationX(90); }, {1, 1}, {0, 0}},
        {"skewX 45 leans x by y", [](Node* n) { n->setSkewX(45); }, {0, 2}, {2, 2}},
        {"skewY 45 leans y by x", [](Node* n) { n->setSkewY(45); }, {3, 0}, {3, 3}},
    };
    for (const auto& c : cases) {
        Ptr<Node> n = Node::create();
        c.setup(n);
        const Vec2 w = n->toWorld(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.label;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.label;
        const Vec2 back = n->toLocal(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-4) << c.label;
        EXPECT_NEAR(back.y, c.local.y, 1e-4) << c.label;
    }
}

TEST_F(Nodes, WorldPointsThroughAScrolledParent) {
    // A layer scrolled by (-300, 40) holding a scaled child: touches map back into the child.
    Node* layer = Node::create();
    layer->setIgnoresAnchorForPosition(true);
    layer->setPosition(-300, 40);
    Node* child = Node::create();
    child->setContentSize({40, 40});
    child->setAnchor({0.5f, 0.5f});
    child->setScale(0.5f);
    child->setPosition(500, 200);
    stage()->add(layer);
    layer->add(child);
    // AR points count from the anchor, so this is the child's position moved by the layer: 500 -
    // 300 = 200 and 200 + 40 = 240.
    EXPECT_EQ(child->toWorldAR({0, 0}), Vec2(200, 240));
    const Vec2 local = child->toLocal({210, 250});  // 10 points right and up of the centre, at half scale
    // Ten points at half scale are 20 in the child's own space, and the centre is itself 20 from
    // the corner, hence 40. The AR form below leaves that second 20 out.
    EXPECT_NEAR(local.x, 40, 1e-4);
    EXPECT_NEAR(local.y, 40, 1e-4);
    const Vec2 ar = child->toLocalAR({210, 250});
    EXPECT_NEAR(ar.x, 20, 1e-4);
    EXPECT_NEAR(ar.y, 20, 1e-4);
    // A size of 40 at half scale is 20 across, centred on (500, 200), so the box starts at (490,
    // 190). The layer's scroll plays no part, since the box is in the parent's space.
    const Rect bounds = child->boundsInParent();
    EXPECT_EQ(bounds, Rect(490, 190, 20, 20));
}

TEST_F(Nodes, OpacityAndColourCascadeWithTruncation) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    stage()->add(parent);
    parent->add(child);
    child->add(grandchild);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(100);
    // Integer division drops the remainder: 12800 / 255 is about 50.2 and shows as 50.
    EXPECT_EQ(child->displayedOpacity(), 100 * 128 / 255);  // 50
    EXPECT_EQ(grandchild->displayedOpacity(), 255);         // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The child passes on its displayed 50, not its own 100, and the grandchild's own 255 leaves
    // that unchanged.
    EXPECT_EQ(grandchild->displayedOpacity(), 50);
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->displayedOpacity(), 100);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({100, 100, 100});
    // Each channel is scaled by itself: 100 * 255 / 255 = 100, 100 * 128 / 255 = 50 and 100 * 0 /
    // 255 = 0.
    EXPECT_EQ(child->displayedColor(), (Color3B{100, 50, 0}));

    Node* added = Node::create();
    added->setOpacity(200);
    parent->add(added);  // recomputed on add
    // The parent stood at 255 when added joined, so this drop is what shows the link: 25600 / 255
    // is about 100.4, displayed as 100.
    parent->setOpacity(128);
    EXPECT_EQ(added->displayedOpacity(), 200 * 128 / 255);
    // Switching the cascade off must recompute the children at once, so added is back at its own
    // 200.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(added->displayedOpacity(), 200);
}

// Writes one entry per stage hook. Enter hooks write after the base call and exit hooks before it,
// so children come first on the way in and the parent first on the way out. trace_ is borrowed and
// used without a null check: it must be set before any hook runs, and the vector must live until
// the last one has.
class Tracer : public Node {
public:
    static Tracer* make(const std::string& name, std::vector<std::string>* trace) {
        Tracer* t = engine::create<Tracer>();
        t->setName(name);
        t->trace_ = trace;
        return t;
    }
    void onStageEnter() override {
        Node::onStageEnter();
        trace_->push_back(name() + ".enter");
    }
    void onStageEnterDone() override {
        Node::onStageEnterDone();
        trace_->push_back(name() + ".enterDone");
    }
    void onStageExitBegin() override {
        trace_->push_back(name() + ".exitBegin");
        Node::onStageExitBegin();
    }
    void onStageExit() override {
        trace_->push_back(name() + ".exit");
        Node::onStageExit();
    }
    void cleanup() override {
        trace_->push_back(name() + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* trace_ = nullptr;
};

TEST_F(Nodes, EnterAndExitTraces) {
    std::vector<std::string> trace;
    Tracer* p = Tracer::make("p", &trace);
    p->add(Tracer::make("c", &trace));
    stage()->add(p);
    // The parent becomes running before its children enter; hooks are traced after the base call,
    // so children appear first.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.enter", "p.enter", "c.enterDone", "p.enterDone"}));
    EXPECT_TRUE(p->isRunning());
    trace.clear();
    stage()->remove(p);
    // remove cleans up unless told otherwise, hence the two cleanup entries after the exits.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.exitBegin", "c.exitBegin", "p.exit", "c.exit", "p.cleanup",
                                               "c.cleanup"}));
    EXPECT_FALSE(p->isRunning());
}

TEST_F(Nodes, ANodeAddedToANonRunningParentEntersWithIt) {
    std::vector<std::string> trace;
    Ptr<Node> p = Node::create();
    p->add(Tracer::make("c", &trace));
    EXPECT_TRUE(trace.empty());
    stage()->add(p);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.enter", "c.enterDone"}));
    // p is still under the stage, and dropStage in TearDown would fire c's exit hooks into a
    // vector that ended with this body.
    p->detach();  // before the trace goes
}

TEST_F(Nodes, RemovalWithCleanupEndsEverythingAndFiresNoLaterCall) {
    Node* node = Node::create();
    // Held by a Ptr so the child outlives its parent's detach and can be asked afterwards what it
    // still has running.
    Ptr<Node> child = Node::create();
    stage()->add(node);
    node->add(child);
    int calls = 0;
    child->run(ProbeAction::create(0.5, [&](float t) {
        if (t >= 1) ++calls;  // the "callback" at the end
    }));
    child->schedule(
        "tick", [&](float) { ++calls; }, TimerPlan{0.2, 1, 0});
    child->startUpdates();
    Ptr<NamedListener> listener = NamedListener::create("ping", [&](NamedEvent*) { ++calls; });
    events.add(listener, child);
    // Five frames are about 0.08 seconds, short of the timer's 0.2 and the action's 0.5. The sixty
    // after the detach cover a full second, so anything left alive would have fired.
    frames(5);
    node->detach();  // cleanup reaches the child
    frames(60);
    events.dispatchNamed("ping");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_FALSE(child->hasUpdates());
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(Nodes, ComponentsFollowTheNode) {
    struct Counter : Component {
        std::string log;
        void onAdd() override { log += "add,"; }
        void onEnter() override { log += "enter,"; }
        void onExit() override { log += "exit,"; }
        void onRemove() override { log += "remove,"; }
        void update(float) override { log += "update,"; }
    };
    Ptr<Counter> comp(new Counter());
    // The new gave a count of 1 and the Ptr made it 2; this drops the first, leaving comp as sole
    // owner until the node takes the component.
    comp->release();
    comp->setName("counter");
    Node* node = Node::create();
    EXPECT_TRUE(node->addComponent(comp));
    // The second add is refused without calling onAdd again, so the log below holds a single add.
    EXPECT_FALSE(node->addComponent(comp));
    stage()->add(node);
    node->startUpdates();
    frame();
    EXPECT_EQ(node->component("counter"), comp.get());
    node->detach();
    // One frame gives one update entry. The detach cleans up too, so remove follows exit and the
    // owner is null afterwards.
    EXPECT_EQ(comp->log, "add,enter,update,exit,remove,");
    EXPECT_EQ(comp->owner(), nullptr);
}

// Leaves one command per draw, carrying the world matrix it was handed, so the recorder shows
// which nodes were drawn, in what order and where.
class DrawProbe : public Node {
public:
    void draw(DrawRecorder& r, const Mat4& world, uint32_t flags) override {
        r.add(makeCommand("probe", world));
    }
};

TEST_F(Nodes, VisitDrawsNegativeZFirstAndSkipsInvisibleSubtrees) {
    auto probe = [](const std::string& name) {
        Node* n = create<DrawProbe>();
        n->setName(name);
        return n;
    };
    Ptr<Node> root = probe("root");
    root->add(probe("front"), 1);
    root->add(probe("back"), -1);
    Node* hidden = probe("hidden");
    hidden->add(probe("under-hidden"));
    hidden->setVisible(false);
    root->add(hidden, 0);
    root->childByName("back")->add(probe("back-child"));
    DrawRecorder recorder;
    recorder.setRecording(true);
    root->visit(recorder, Mat4::identity(), 0);
    std::vector<std::string> order;
    for (const auto& c : recorder.frameCommands())
        order.push_back(c.name);
    // A child with negative z is drawn with its whole subtree before the parent itself, so
    // back-child also precedes root. The hidden node takes under-hidden with it, though that one
    // is visible itself.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "back-child", "root", "front"}));
    EXPECT_EQ(recorder.depth(), 1u);
}

// The world of a node computed afresh from the local transforms: the parent's world * local.
Mat4 freshWorld(const Node* node) {
    // The recursion ends at the node without a parent, so for the grandchild this starts as root *
    // left * child * grandchild.
    return node->parent() ? freshWorld(node->parent()) * node->localTransform() : node->localTransform();
}

// Visits the root and answers the transform each probe drew with, by name.
std::map<std::string, Mat4> drawnWorlds(Node* root) {
    DrawRecorder recorder;
    recorder.setRecording(true);
    root->visit(recorder, Mat4::identity(), 0);
    // Keyed by name, so the names under one root have to differ or a later command would replace
    // an earlier one.
    std::map<std::string, Mat4> out;
    for (const auto& c : recorder.frameCommands())
        out[c.name] = c.transform;
    return out;
}

TEST_F(Nodes, KeptWorldTransformsFollowEveryChangeAboveThem) {
    auto probe = [](const std::string& name, Vec2 at) {
        Node* n = create<DrawProbe>();
        n->setName(name);
        n->setPosition(at);
        return n;
    };
    Ptr<Node> root = probe("root", {10, 20});
    Node* left = probe("left", {100, 0});
    Node* right = probe("right", {-50, 300});
    Node* child = probe("child", {5, 5});
    root->add(left);
    root->add(right);
    left->add(child);
    Node* grandchild = probe("grandchild", {1, 2});
    child->add(grandchild);

    struct Step {
        const char* label;
        std::function<void()> change;
    };
    // Each change stays in place for the rows after it, so the later ones run on a tree already
    // moved, turned and scaled.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}},
        {"the root moves", [&] { root->setPosition(-7, 3); }},
        {"a parent turns", [&] { left->setRotation(30); }},
        {"the child scales", [&] { child->setScale(2); }},
        {"the child moves to another parent",
         [&] {
             // Keeps the child alive between leaving left and joining right.
             Ptr<Node> hold(child);
             left->remove(child, false);
             right->add(child);
         }},
        {"a capture under another matrix",
         [&] {
             // The child and grandchild hang under right by now, so this visit passes them too.
             // Worlds kept from it would be off by (1000, 1000) and fail the checks that follow.
             DrawRecorder other;
             right->visit(other, Mat4::translation(1000, 1000), kOffscreen);
         }},
        {"an anchor under a size",
         [&] {
             // The position stays, yet the local transform shifts: half of 40 is 20 points in the
             // child's space, which its scale of 2 turns into 40 in the parent's.
             child->setContentSize({40, 40});
             child->setAnchor({0.5f, 0.5f});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        // Asked between frames, before any visit sees the change.
        EXPECT_EQ(grandchild->worldTransform(), freshWorld(grandchild)) << step.label;
        const auto drawn = drawnWorlds(root.get());
        // All five nodes are compared, so a change that fails to reach a node below it, or
        // disturbs another branch, shows up by name.
        for (const Node* n : {root.get(), left, right, child, grandchild}) {
            ASSERT_TRUE(drawn.count(n->name())) << step.label;
            EXPECT_EQ(drawn.at(n->name()), freshWorld(n)) << step.label << ": " << n->name();
        }
        // Asked after the visit, from the kept transforms.
        EXPECT_EQ(grandchild->worldTransform(), freshWorld(grandchild)) << step.label;
        EXPECT_EQ(grandchild->toWorld({0, 0}), freshWorld(grandchild).transformPoint(Vec2{0, 0}))
            << step.label;
    }
}

}  // namespace
}  // namespace engine::test
