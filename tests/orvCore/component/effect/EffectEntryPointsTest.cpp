/*
 * Exercises how spines and particle groups are made by name, and when their callbacks run. The
 * fake libraries supply skeletons and effects, so a test declares one and fills it before asking
 * for an effect by name. A spine passes its calls on to the skeleton it holds, while a group
 * counts reports from its layers. Some results come at once and others wait in a queue until
 * frames().step(), so the tests check both before and after that step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../../support/FakeEffects.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/Spine.h"
#include "testing/harness.h"

namespace {

class EffectEntryPoints : public engine::test::EngineTest {};

TEST_F(EffectEntryPoints, NothingIsMadeUntilALibraryIsInstalled) {
    // The loader is static and the builder sits on a singleton, so both are emptied first;
    // otherwise a hook set elsewhere could make the null checks below fail.
    cc::SkeletonAnimation::setLoader({});
    cc::ExtendParticleDataManager::getInstance()->setGroupBuilder({});
    EXPECT_FALSE(cc::SkeletonAnimation::hasLoader());
    EXPECT_EQ(cc::Spine::create("ball_effect", ""), nullptr);
    EXPECT_EQ(cc::Spine::createWithAnimation(nullptr), nullptr);
    EXPECT_EQ(cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("dead_red"), nullptr);

    // Nothing but the two fake libraries is added here, and the same names that gave null above
    // now give objects. An unknown or empty name still gives null.
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("ball_effect", {{"stand", 1.0f}});
    fakefx::EffectLibrary effects;
    effects.add("dead_red", 0.5);
    EXPECT_NE(cc::Spine::create("ball_effect", ""), nullptr);
    EXPECT_EQ(cc::Spine::create("missing", ""), nullptr);
    EXPECT_EQ(cc::Spine::create("", ""), nullptr);
    EXPECT_NE(cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("dead_red"), nullptr);
    EXPECT_EQ(cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("dead_blue"), nullptr);
}

TEST_F(EffectEntryPoints, SpineForwardsToItsSkeleton) {
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("gate", {{"open", 0.5f}, {"stand", 1.0f}});
    cc::Spine* spine = cc::Spine::create("gate", "");
    ASSERT_NE(spine, nullptr);
    auto* skeleton = dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->parent(), spine);
    EXPECT_TRUE(spine->isCascadeOpacityEnabled());
    EXPECT_TRUE(spine->isCascadeColorEnabled());
    cc::TrackEntry* open = spine->setAnimation(0, "open", false);
    ASSERT_NE(open, nullptr);
    // A duration can be asked for by track entry or by animation name; a null argument answers 0.
    EXPECT_FLOAT_EQ(spine->getAnimationDuration(open), 0.5f);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration("stand"), 1.0f);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration(nullptr), 0.0f);
    // The unknown animation returns null but is still forwarded, which is why "set 0 none loop"
    // appears in the call list below.
    EXPECT_EQ(spine->setAnimation(0, "none", true), nullptr);
    EXPECT_NE(spine->addAnimation(0, "stand", true, 0), nullptr);
    spine->setTime(0.25f);
    EXPECT_FLOAT_EQ(spine->getTime(), 0.25f);
    EXPECT_TRUE(spine->setSkin("3"));
    // Calls are logged in order with the loop flag written as "once" or "loop" and the time to
    // four decimals. The getters leave no entry.
    EXPECT_EQ(skeleton->calls, (std::vector<std::string>{"set 0 open once", "set 0 none loop",
                                                         "add 0 stand loop", "time 0.2500", "skin 3"}));
}

TEST_F(EffectEntryPoints, CompletionsReachTheListenerThroughTheQueue) {
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("boom", {{"dead", 0.5f}});
    cc::Spine* spine = cc::Spine::create("boom", "");
    ASSERT_NE(spine, nullptr);
    stage()->add(spine);
    std::vector<std::string> trace;
    // The first function is the deferred one and the second the immediate one: complete() runs the
    // second before it returns, and the first waits for the next frame step.
    spine->setCompleteListener([&](cc::TrackEntry* e) { trace.push_back("deferred " + e->motion->name); },
                               [&](cc::TrackEntry* e) { trace.push_back("immediate " + e->motion->name); });
    spine->setAnimation(0, "dead", false);
    auto* skeleton = dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation());
    skeleton->complete();
    EXPECT_EQ(trace, std::vector<std::string>{"immediate dead"});
    frames().step();
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate dead", "deferred dead"}));

    // A wrapper destroyed before the queue runs drops its deferred call.
    trace.clear();
    skeleton->complete();
    spine->detach(true);
    frames().step();
    EXPECT_EQ(trace, std::vector<std::string>{"immediate dead"});
}

TEST_F(EffectEntryPoints, ClearedListenersHearNothing) {
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("boom", {{"dead", 0.5f}});
    cc::Spine* spine = cc::Spine::create("boom", "");
    int calls = 0;
    spine->setCompleteListener([&](cc::TrackEntry*) { ++calls; });
    // Two empty functions replace the listener set just above, so neither the immediate nor the
    // deferred path reaches the counter.
    spine->setCompleteListener({}, {});
    spine->setAnimation(0, "dead", false);
    dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation())->complete();
    frames().step();
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectEntryPoints, AGroupEndsAfterItsLastLayer) {
    cc::ParticleGroup* group = cc::ParticleGroup::create();
    ASSERT_NE(group, nullptr);
    stage()->add(group);
    // Finishes and removals are counted apart. With two layers, the first report of each kind
    // leaves the trace empty, and the second report of a kind fires its callback.
    group->setLayerCount(2);
    std::vector<std::string> trace;
    group->removeCallback = [&](cc::ParticleGroup* g) { trace.push_back(g == group ? "removed" : "other"); };
    group->finishCallback = [&](cc::ParticleGroup*) { trace.push_back("finished"); };

    group->layerFinished();
    group->layerRemoved();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(group->isVisible());
    group->layerFinished();
    EXPECT_EQ(trace, std::vector<std::string>{"finished"});
    group->layerRemoved();
    EXPECT_EQ(trace, (std::vector<std::string>{"finished", "removed"}));
    EXPECT_FALSE(group->isVisible());  // hidden at once
    // The group stays a child until the queue runs, so code called during the removal can still
    // use it.
    EXPECT_EQ(group->parent(), stage());
    group->layerRemoved();  // no further calls
    EXPECT_EQ(trace.size(), 2u);
    frames().step();  // gone one tick later
    EXPECT_EQ(stage()->childCount(), 0u);
}

TEST_F(EffectEntryPoints, AGroupRestartedAfterFinishingCanFinishAgain) {
    cc::ParticleGroup* group = cc::ParticleGroup::create();
    group->setLayerCount(1);
    int finished = 0;
    group->finishCallback = [&](cc::ParticleGroup*) { ++finished; };
    group->layerFinished();
    // The reset makes the one layer count as running again, so the next layerFinished() is once
    // more the last and the callback fires a second time. Finishing does not lower the alive
    // count, which is still 1 at the end.
    group->resetRunningLayers();
    group->layerFinished();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(group->getAliveLayerCount(), 1);
}

TEST_F(EffectEntryPoints, AGroupDestroyedBeforeItsRemovalIsNotTouched) {
    // A weak pointer shows whether the group still exists without keeping it alive.
    std::weak_ptr<void> alive;
    {
        // References pooled inside this scope are dropped at its closing brace. The group must
        // really be destroyed before the expiry check, and not merely detached.
        engine::ReleasePool::Scope scope;
        engine::Node* holder = engine::Node::create();
        stage()->add(holder);
        cc::ParticleGroup* group = cc::ParticleGroup::create();
        holder->add(group);
        alive = group->aliveToken();
        group->setLayerCount(1);
        group->layerRemoved();  // removal queued
        holder->detach(true);
    }
    EXPECT_TRUE(alive.expired());
    frames().step();  // the queued removal finds nothing
    EXPECT_EQ(stage()->childCount(), 0u);
}

}  // namespace
