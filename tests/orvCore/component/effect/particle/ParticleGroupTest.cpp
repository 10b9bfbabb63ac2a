// Effect groups: the node tree built from the library, the finish and removal callbacks frame by
// frame, resets, the two built-in event handlers and the editor operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/nodes/shader.h"
#include "engine/services/audio.h"

namespace {

using velmrt::ParticleSystemQuadExtend;

// A record of n particles born in one burst that live `life` seconds; one cycle of `duration`.
std::string shot(const std::string& path, int n, double life, double duration = 0.1, bool autoRemove = true) {
    // The burst count equals the capacity, so a single emission fills every slot. With
    // loop-forever 0 the system can finish, and auto-remove decides whether it then also takes
    // itself out of its layer. A test that wants a finished group to stay on the stage passes
    // false for the last argument.
    return "record " + path + "\n  total " + std::to_string(n) + "\n  duration " + std::to_string(duration) +
           "\n  loop-forever 0\n  emit-by-rate 0\n  auto-remove " + (autoRemove ? "1" : "0") +
           "\n  const count " + std::to_string(n) + "\n  const life " + std::to_string(life) +
           "\n  const speed-scale 100\n  const size-scale 100\n  const start-size 8\n";
}

class ParticleGroupTest : public effects::EffectsTest {};

// Emitters nest by indentation, and a record is matched to its emitter by the full path from the
// group down. Two emitters have no record on purpose: ghost sits below another emitter and none
// sits directly in a layer, and the two cases end differently.
TEST_F(ParticleGroupTest, TheTreeIsBuiltFromTheLibraryInNameOrder) {
    ASSERT_TRUE(load(R"(
group boom at 30 40 z 3
  layer b at 1 1
    emitter sparks at 5 6 z 2
      emitter trail
        emitter dust
      emitter ghost
    emitter plain z 1
  layer a
    emitter none
record boom/b/sparks
  total 3
record boom/b/sparks/trail
  total 2
record boom/b/sparks/trail/dust
  total 4
record boom/b/plain
)"));
    cc::ParticleGroup* group = library()->createParticleGroupByName("boom");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(library()->createParticleGroupByName("nothing"), nullptr);
    EXPECT_EQ(library()->createParticleGroupByName(""), nullptr);
    EXPECT_EQ(group->name(), "boom");
    EXPECT_EQ(group->position(), (engine::Vec2{30, 40}));
    EXPECT_EQ(group->z(), 3);
    EXPECT_EQ(group->getOwnerGroup(), group);
    // The "z 3" of the description is a draw order, not a depth: it comes back from z(), while the
    // base position keeps 0 as its third coordinate.
    EXPECT_EQ(group->basePosition, (engine::Vec3{30, 40, 0}));
    EXPECT_TRUE(group->isCascadeOpacityEnabled() && group->isCascadeColorEnabled());
    EXPECT_EQ(group->getLayerCount(), 2);
    EXPECT_EQ(group->getAliveLayerCount(), 2);
    EXPECT_TRUE(group->hasRunningLayers());
    // Equal z-orders draw in name order.
    ASSERT_EQ(group->childCount(), 2u);
    EXPECT_EQ(group->children()[0]->name(), "a");
    EXPECT_EQ(group->children()[1]->name(), "b");

    cc::ParticleLayer* b = group->getLayer("b");
    ASSERT_NE(b, nullptr);
    // Records are written with forward slashes, but name paths join the same names with
    // backslashes. Lookups by name path, as in the editor test below, need the second form.
    EXPECT_EQ(b->getNamePath(), "boom\\b");
    EXPECT_EQ(b->getSystemCount(), 2);
    EXPECT_EQ(b->getOwnerGroup(), group);
    ParticleSystemQuadExtend* sparks = b->getSystem("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getNamePath(), "boom\\b\\sparks");
    EXPECT_EQ(sparks->z(), 2);
    EXPECT_EQ(sparks->position(), (engine::Vec2{5, 6}));
    EXPECT_EQ(sparks->getOwnerGroup(), group);
    EXPECT_EQ(sparks->getCapacity(), 3);

    // One child system per particle slot, each with its own children per slot; a child emitter
    // without a record gets no list.
    const auto& subs = sparks->getSubSystems();
    ASSERT_EQ(subs.size(), 1u);
    const auto& trails = subs.at("trail");
    ASSERT_EQ(trails.size(), 3u);
    for (const auto& trail : trails) {
        EXPECT_EQ(trail->name(), "trail");
        EXPECT_EQ(trail->parent(), sparks);
        EXPECT_EQ(trail->getNamePath(), "boom\\b\\sparks\\trail");
        EXPECT_TRUE(trail->isEmissionsPaused());
        // Slots multiply at each level: 3 sparks give 3 trail systems, each trail has 2 slots and
        // so 2 dust systems, and each of those holds 4 particles. Together that is 3 + 3 x 2 + 6 x
        // 4 = 33 particles for this one emitter.
        ASSERT_EQ(trail->getSubSystems().at("dust").size(), 2u);
        EXPECT_EQ(trail->getSubSystems().at("dust")[0]->getCapacity(), 4);
    }

    // An emitter without a record is an empty system that never emits.
    ParticleSystemQuadExtend* none = systemOf(group, "a", "none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getExtendParticleData(), nullptr);
    stage()->add(group);
    frames().steps(5);
    EXPECT_EQ(none->getParticleCount(), 0);
    // The system without a record does not count as finished, so layer a is still running beside
    // layer b after five frames.
    EXPECT_EQ(group->getRunningLayerCount(), 2);
}

// ---- What one effect tree may allocate ----

// A group of one emitter of `parent` particles with a child emitter of `child` particles.
std::string parentAndChild(const std::string& group, int parent, int child) {
    // A complete tree costs parent + parent x child particles, because every parent slot owns a
    // child system of its own. The tests below choose their totals by that sum.
    return "group " + group + "\n  layer l\n    emitter p\n      emitter c\nrecord " + group +
           "/l/p\n  total " + std::to_string(parent) + "\nrecord " + group + "/l/p/c\n  total " +
           std::to_string(child) + "\n";
}

// The budget belongs to the group and covers an emitter's own slots as well as those of its child
// systems. The log must still be empty after the group that fits, since the line count checked
// further down includes everything logged since the start of the test.
TEST_F(ParticleGroupTest, AnEffectTreeHoldsAtMostItsParticleLimit) {
    ASSERT_TRUE(load(parentAndChild("fits", 100, 100) + parentAndChild("over", 200, 200)));
    // 100 + 100 x 100 particles fit; every slot has its child.
    cc::ParticleGroup* fits = library()->createParticleGroupByName("fits");
    ParticleSystemQuadExtend* p = systemOf(fits, "l", "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSubSystems().at("c").size(), 100u);
    EXPECT_EQ(p->treeParticles(), 10100);
    EXPECT_EQ(fits->getParticleBudget()->used(), 10100);
    EXPECT_TRUE(logs().lines().empty());

    // 200 + 200 x 200 would not: the system is built, its children are not, with one line.
    cc::ParticleGroup* over = library()->createParticleGroupByName("over");
    p = systemOf(over, "l", "p");
    ASSERT_NE(p, nullptr);
    // The 200 slots of the system itself fit and are kept; only the 200 x 200 = 40,000 particles
    // of the children are refused, as a whole list and not slot by slot.
    EXPECT_EQ(p->getCapacity(), 200);
    // The child's name keeps its entry with an empty list. Without the entry, at() would throw
    // here.
    EXPECT_TRUE(p->getSubSystems().at("c").empty());
    EXPECT_LE(p->treeParticles(), cc::ParticleTreeBudget::kMaxTreeParticles);
    ASSERT_EQ(logs().lines().size(), 1u);
    logs().expectLine(
        "Effect over would hold more than 16384 particles: over\\l\\p\\c and the rest are not built");
    // It still plays.
    stage()->add(over);
    frames().steps(3);
}

// 16,384 slots use up the limit exactly, so there is no room even for children of one particle,
// which would add 16,384 x 1 more. The second group shows that the size of the child does not
// matter once the parent has taken everything.
TEST_F(ParticleGroupTest, TheLargestRecordWithTheLargestChildIsCapped) {
    ASSERT_TRUE(load(parentAndChild("huge", 16384, 16384) + parentAndChild("again", 16384, 1)));
    for (const char* name : {"huge", "again"}) {
        cc::ParticleGroup* group = library()->createParticleGroupByName(name);
        ParticleSystemQuadExtend* p = systemOf(group, "l", "p");
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->getCapacity(), 16384) << name;
        EXPECT_TRUE(p->getSubSystems().at("c").empty()) << name;
        EXPECT_EQ(group->getParticleBudget()->used(), 16384) << name;
    }
    EXPECT_EQ(logs().lines().size(), 2u);  // one for each tree
}

TEST_F(ParticleGroupTest, AGrowthTheTreeCannotHoldLeavesTheSystemAsItWas) {
    ASSERT_TRUE(load(parentAndChild("g", 10, 100) + "group other\n  layer l\n    emitter a\n    emitter b\n" +
                     "record other/l/a\n  total 9000\nrecord other/l/b\n  total 9000\n"));
    cc::ParticleGroup* group = show("g");
    ParticleSystemQuadExtend* p = systemOf(group, "l", "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->treeParticles(), 10 + 10 * 100);
    frames().step();
    // The pointer is kept to show that a refused growth does not reallocate the quads: capacity,
    // total, children and storage must all be what they were before the call.
    const engine::Quad* quads = p->getQuads();
    // 190 more slots, each with a child of 100: 19,190 more than the tree may hold.
    p->setTotalParticles(200);
    EXPECT_EQ(p->getCapacity(), 10);
    EXPECT_EQ(p->getTotalParticles(), 10);
    EXPECT_EQ(p->getSubSystems().at("c").size(), 10u);
    EXPECT_EQ(p->getQuads(), quads);
    EXPECT_EQ(logs().lines().size(), 1u);
    // A growth that fits takes new slots with their children, and the tree counts them.
    p->setTotalParticles(20);
    EXPECT_EQ(p->getCapacity(), 20);
    EXPECT_EQ(p->getSubSystems().at("c").size(), 20u);
    EXPECT_EQ(p->getSubSystems().at("c").back()->getCapacity(), 100);
    // The count covers the whole tree after the growth, 20 + 2,000 = 2,020, so the refused attempt
    // before it left nothing behind in the budget.
    EXPECT_EQ(group->getParticleBudget()->used(), 20 + 20 * 100);

    // Two systems of one group share the limit: the second does not grow past it.
    cc::ParticleGroup* other = library()->createParticleGroupByName("other");
    EXPECT_EQ(systemOf(other, "l", "a")->getCapacity(), 9000);
    // After 9,000 for the first system 7,384 particles are left, yet the second is not trimmed to
    // that number: its request for 9,000 is refused and it stays at a capacity of 1.
    EXPECT_EQ(systemOf(other, "l", "b")->getCapacity(), 1);
}

// The lives are staggered so that the layers end at different times: layer a after its 0.1 s
// particles, layer b only when e with 0.3 s has gone, although f is done earlier. One layer's end
// must not end the group.
TEST_F(ParticleGroupTest, AGroupEndsOnceItsLastSystemHasRemovedItself) {
    ASSERT_TRUE(load("group boom\n  layer a\n    emitter e\n  layer b\n    emitter e\n    emitter f\n" +
                     shot("boom/a/e", 2, 0.1) + shot("boom/b/e", 2, 0.3) + shot("boom/b/f", 1, 0.2)));
    cc::ParticleGroup* group = show("boom");
    ASSERT_NE(group, nullptr);
    // The group is destroyed during this test, after which its pointer may not be used. The weak
    // token tells whether the object still exists without touching it.
    std::weak_ptr<void> alive = group->aliveToken();
    std::vector<std::string> trace;
    uint64_t removedAt = 0;
    group->finishCallback = [&](cc::ParticleGroup* g) {
        trace.push_back("finished");
        EXPECT_EQ(g, group);
    };
    group->removeCallback = [&](cc::ParticleGroup* g) {
        trace.push_back("removed");
        removedAt = frames().frame();
        EXPECT_EQ(g->parent(), stage());  // still there while the callback runs
    };
    // Reading the group in this condition is fine because layer b keeps it alive.
    frames().runUntil([&] { return group->getAliveLayerCount() < 2; }, 300);
    EXPECT_TRUE(trace.empty());  // layer a is gone, layer b is not
    EXPECT_EQ(group->getLayer("a")->getAliveSystemCount(), 0);
    EXPECT_TRUE(group->isVisible());
    // From here on the condition looks at the trace and not at the group, which may be gone by the
    // time the condition is evaluated.
    frames().runUntil([&] { return !trace.empty(); }, 300);
    EXPECT_EQ(trace, (std::vector<std::string>{"finished", "removed"}));
    // Hidden at once and off the stage by the end of that frame's main-thread queue.
    EXPECT_EQ(frames().frame(), removedAt);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(stage()->childCount(), 0u);
    // A few more frames show that neither callback is called a second time.
    frames().steps(5);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ParticleGroupTest, LoopingOrStayingSystemsNeverEndTheirGroup) {
    ASSERT_TRUE(load(R"(
group loops
  layer a
    emitter e
group stays
  layer a
    emitter e
record loops/a/e
  const count 4
  const life 0.2
)" + shot("stays/a/e", 2, 0.1, 0.1, false)));
    int calls = 0;
    cc::ParticleGroup* loops = show("loops");
    cc::ParticleGroup* stays = show("stays");
    for (cc::ParticleGroup* g : {loops, stays}) {
        // Removals count 100 and finishes 1, so the one sum tells them apart: a total of 1 means
        // one finish and no removal, while a removal by either group would bring it to at least
        // 100.
        g->removeCallback = [&](cc::ParticleGroup*) { calls += 100; };
        g->finishCallback = [&](cc::ParticleGroup*) { ++calls; };
    }
    frames().advance(3);
    EXPECT_EQ(calls, 1);  // only the finish of the non-looping one; nothing removes itself
    EXPECT_EQ(stage()->childCount(), 2u);
    EXPECT_GT(systemOf(loops, "a", "e")->getParticleCount(), 0);
}

TEST_F(ParticleGroupTest, AResetLetsAFinishedGroupFinishAgain) {
    // Auto-remove is off because the group has to outlive its finish to be reset.
    ASSERT_TRUE(load("group g\n  layer a\n    emitter e\n" + shot("g/a/e", 2, 0.1, 0.1, false)));
    cc::ParticleGroup* group = show("g");
    int finished = 0;
    group->finishCallback = [&](cc::ParticleGroup*) { ++finished; };
    frames().advance(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(group->hasRunningLayers());
    ParticleSystemQuadExtend* e = systemOf(group, "a", "e");
    EXPECT_TRUE(e->isFinished());

    group->reset();
    EXPECT_TRUE(group->hasRunningLayers());
    EXPECT_EQ(group->getAliveLayerCount(), 1);
    // The burst comes in the first step after the reset, so both particles are there at once.
    frames().step();
    EXPECT_EQ(e->getParticleCount(), 2);
    frames().advance(1);
    EXPECT_EQ(finished, 2);

    // Showing restarts it; hiding only hides.
    group->setVisible(false);
    frames().step();
    // The count is 0 because the particles lived only 0.1 s and died during the second before, not
    // because the group was hidden. The two particles seen after showing it again must therefore
    // come from a new burst.
    EXPECT_EQ(e->getParticleCount(), 0);
    group->setVisible(true);
    frames().step();
    EXPECT_EQ(e->getParticleCount(), 2);
}

TEST_F(ParticleGroupTest, ASpawnEventAddsASiblingOneAboveTheEffect) {
    ASSERT_TRUE(load(R"(
group host
  layer a
    emitter e at 10 0
group spark
  layer a
    emitter e
record host/a/e
  const count 1
  const life 5
  event system 1 0 spark 0 0 ""
  event system 1 0 unknown 0 0 ""
  event system 9 0 unhandled 0 0 ""
record spark/a/e
  const count 1
  const life 5
)"));
    engine::Node* parent = engine::Node::create();
    stage()->add(parent);
    // The parent is moved off the origin so that its space differs from the stage's: a position
    // taken in stage space would be (117, 57) and fail the last check.
    parent->setPosition(7, 7);
    cc::ParticleGroup* host = library()->createParticleGroupByName("host");
    host->setPosition(100, 50);
    parent->add(host, 5);
    frames().step();
    // The host and one spark: neither the unknown group name nor the event of kind 9 adds a node.
    ASSERT_EQ(parent->childCount(), 2u);
    engine::Node* spawned = parent->childByTag(cc::ExtendParticleDataManager::kSpawnedGroupTag);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "spark");
    EXPECT_EQ(spawned->z(), 6);
    // The host's 100 plus the emitter's 10 gives x = 110, and y stays at 50.
    EXPECT_EQ(spawned->position(), (engine::Vec2{110, 50}));  // the system's origin in the parent's space
}

TEST_F(ParticleGroupTest, ASpawnEventWithoutAnOwnerOrItsParentAddsNothing) {
    ASSERT_TRUE(load("group spark\n  layer a\n    emitter e\n"));
    // The handler is fetched and called directly, because an effect playing on the stage would
    // always supply an owner with a parent.
    const auto* spawn = library()->getEventHandler(cc::ExtendParticleDataManager::kEventSpawnGroup);
    ASSERT_NE(spawn, nullptr);
    (*spawn)(1, "spark", 0, 0, "", nullptr, nullptr, 0, 0);
    // No parent holds this group, so the smart pointer has to keep it alive for the call and the
    // check after it.
    engine::Ptr<cc::ParticleGroup> loose(cc::ParticleGroup::create());
    (*spawn)(1, "spark", 0, 0, "", nullptr, loose.get(), 0, 0);
    EXPECT_EQ(loose->childCount(), 0u);
    EXPECT_EQ(stage()->childCount(), 0u);
}

TEST_F(ParticleGroupTest, ASoundEventPlaysItsStringValue) {
    roots().writeResource("sounds/pop.mp3", "x");
    ASSERT_TRUE(load(R"(
group g
  layer a
    emitter e
record g/a/e
  const count 1
  const life 0.05
  event particle 0 100 "" 0 0 sounds/pop.mp3
)"));
    show("g");
    frames().steps(6);
    const auto plays = engine::Audio::log().lines();
    ASSERT_FALSE(plays.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the log line may vary.
    EXPECT_EQ(plays[0].rfind("play sounds/pop.mp3 loop=0", 0), 0u) << plays[0];
}

TEST_F(ParticleGroupTest, EditorOperationsReachEverySystem) {
    ASSERT_TRUE(load(R"(
group g
  layer a
    emitter e
      emitter c
record g/a/e
  total 2
  emit-by-rate 0
  const count 2
  const life 5
record g/a/e/c
  total 1
)"));
    cc::ParticleGroup* group = show("g");
    // Emission is paused before the first step. The burst is held back and not lost: it arrives in
    // the first step after the pause ends.
    group->setPauseEmissions(true);
    frames().step();
    ParticleSystemQuadExtend* e = systemOf(group, "a", "e");
    EXPECT_EQ(e->getParticleCount(), 0);
    group->setPauseEmissions(false);
    frames().step();
    EXPECT_EQ(e->getParticleCount(), 2);

    engine::Ptr<engine::ShaderState> grey(engine::ShaderState::create(engine::Shader::builtin("grayScale")));
    group->setGLProgramState(grey.get());
    EXPECT_EQ(e->shaderState(), grey.get());
    // The emitter has two slots, so index 1 is the child system of the last one. The shader state
    // has to reach the children of every slot, not just the first.
    EXPECT_EQ(e->getSubSystems().at("c")[1]->shaderState(), grey.get());
    EXPECT_FALSE(group->setGLProgramState("g\\a\\none", grey.get()));

    // An emitter the editor added after the group was built.
    cc::ParticleEmitterEditorData added;
    added.name = "late";
    added.namePath = "g\\a\\late";
    // The description is copied, extended and put back into the library before the group is asked
    // to add the system by its path.
    cc::ParticleGroupEditorData tree = *library()->getParticleGroupEditorData("g");
    tree.layers.at("a").emitters.emplace("late", added);
    library()->addGroup(tree);
    EXPECT_TRUE(group->addParticleSystem("g\\a\\late"));
    EXPECT_NE(systemOf(group, "a", "late"), nullptr);
    EXPECT_EQ(group->getLayer("a")->getSystemCount(), 2);
    // The path must begin with this group's own name; one that names another group is refused.
    EXPECT_FALSE(group->addParticleSystem("other\\a\\late"));
    EXPECT_TRUE(group->refreshParticleSystemBaseOptions("g\\a\\e"));
}

}  // namespace
