/*
 * Checks where a particle box gets its effect and when that effect starts, restarts and ends. The
 * set-up writes particle files, installs a group builder and pops up one form whose boxes each
 * cover a case; the tests fetch boxes by name and advance the frames. A box asks the builder for a
 * group first and reads a file only if it gets none. Group restarts are counted by a subclass,
 * while emitters are judged by their pause state and particle count.
 */
#include "orvCore/component/ui/UIParticleBox.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlFixture.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"

namespace {

// In each box's values the third is the start delay in seconds and the fourth the effect's name. A
// 1 in the fifth makes the emitter remove itself when finished, and the 2 in the sixth of "file"
// goes with the Grouped position type checked below.
const std::string kParticles = std::string(uitest::kControlTypes) + R"(
type 8 I
type 9 I
type 10 I
type 11 I
type 12 I
type 13 I
type 14 I
type 15 I
type 16 I
type UIParticleBox I I F S I I
form fx
  group   UIParticleBox rect 100 100 100 100 values -1 -1 0 star 0 0
  both    UIParticleBox rect 100 100 100 100 values -1 -1 0 fx/both.plist 0 0
  file    UIParticleBox rect 300 300 100 100 values -1 -1 0 fx/spark.plist 0 2
  late    UIParticleBox rect 300 300 100 100 values -1 -1 1.5 fx/spark.plist 0 0
  lategrp UIParticleBox rect 300 300 100 100 values -1 -1 1.5 star 0 0
  once    UIParticleBox rect 300 300 100 100 values -1 -1 0 fx/short.plist 1 0
  nothing UIParticleBox rect 300 300 100 100 values -1 -1 0 nowhere 0 0
)";

// An effect group that counts its restarts.
class CountingGroup : public cc::ParticleGroup {
public:
    static CountingGroup* create() { return engine::create<CountingGroup>(); }
    // The base reset still runs, so the counted group restarts like a plain one.
    void reset() override {
        ++resets;
        ParticleGroup::reset();
    }
    int resets = 0;
};

class UIParticleBoxTest : public uitest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        auto spark = media_writer::typicalParticle(true);
        roots().writeResource("fx/spark.plist", media_writer::particlePlist(spark));
        roots().writeResource("fx/both.plist", media_writer::particlePlist(spark));
        auto brief = spark;
        // Only keys already present in the copied list are rewritten. Emission for 0.1 s and a
        // life of 0.2 s let the one-shot effect end soon, well inside the frame limit of its test.
        for (auto& entry : brief) {
            if (entry.first == "duration") entry.second = "0.1";
            if (entry.first == "particleLifespan") entry.second = "0.2";
        }
        roots().writeResource("fx/short.plist", media_writer::particlePlist(brief));
        // The library knows "star" and "fx/both.plist".
        cc::ExtendParticleDataManager::getInstance()->setGroupBuilder(
            [](const std::string& name) -> cc::ParticleGroup* {
                // A null result sends the box on to the file of that name. "fx/both.plist" is
                // known here and also written as a file, which is what lets a test see the group
                // win; "nowhere" is neither, so its box stays empty.
                if (name != "star" && name != "fx/both.plist") return nullptr;
                return CountingGroup::create();
            });
        loadLayout(kParticles);
        // The files and the builder must be in place before the form pops up, because its boxes
        // already hold their effects when the tests first look at them.
        form = popUp("fx");
    }

    void TearDown() override {
        // The manager is a shared instance, so destroying it keeps this builder from reaching
        // later tests.
        cc::ExtendParticleDataManager::destroyInstance();
        ControlTest::TearDown();
    }

    cc::UIParticleBox* box(const char* name) {
        auto* found = child<cc::UIParticleBox>(form, name);
        // A fatal assertion can't be used in a function that returns a value, so a missing box is
        // recorded by name and null is still returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    cc::UIBase* form = nullptr;
};

TEST_F(UIParticleBoxTest, TheLibraryGroupWinsOverAFileAndOtherwiseTheFileIsRead) {
    cc::UIParticleBox* group = box("group");
    ASSERT_NE(group->getParticleGroup(), nullptr);
    EXPECT_EQ(group->getEmitter(), nullptr);
    EXPECT_EQ(group->getParticleGroup()->position(), engine::Vec2(0, 0));  // the rectangle's centre

    cc::UIParticleBox* both = box("both");  // a group name and an existing file
    EXPECT_NE(both->getParticleGroup(), nullptr);
    EXPECT_EQ(both->getEmitter(), nullptr);

    cc::UIParticleBox* file = box("file");
    ASSERT_NE(file->getEmitter(), nullptr);
    EXPECT_EQ(file->getEmitter()->positionType(), engine::ParticleEmitter::PositionType::Grouped);
    EXPECT_FALSE(file->getEmitter()->isAutoRemoveOnFinish());

    cc::UIParticleBox* nothing = box("nothing");  // neither: empty, quietly
    EXPECT_EQ(nothing->getEmitter(), nullptr);
    EXPECT_EQ(nothing->getParticleGroup(), nullptr);
}

TEST_F(UIParticleBoxTest, ADelayedEffectStartsAfterItsDelay) {
    cc::UIParticleBox* late = box("late");
    engine::ParticleEmitter* emitter = late->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->areEmissionsPaused());
    // 1.4 s is just short of the 1.5 s delay and 0.2 s more makes 1.6 s. The last 0.2 s gives the
    // emitter time to produce particles once it is no longer paused.
    frames().advance(1.4);
    EXPECT_TRUE(emitter->areEmissionsPaused());
    EXPECT_EQ(emitter->particleCount(), 0);
    frames().advance(0.2);
    EXPECT_FALSE(emitter->areEmissionsPaused());
    frames().advance(0.2);
    EXPECT_GT(emitter->particleCount(), 0);

    cc::UIParticleBox* lategrp = box("lategrp");
    auto* group = dynamic_cast<CountingGroup*>(lategrp->getParticleGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isVisible());  // the earlier advance passed its delay
    // The group belongs to the same form and has therefore been through the same 1.8 s. Its
    // delayed start accounts for the single reset.
    EXPECT_EQ(group->resets, 1);
}

TEST_F(UIParticleBoxTest, ShowingAGroupBoxRestartsItsEffect) {
    cc::UIParticleBox* group = box("group");
    auto* effect = dynamic_cast<CountingGroup*>(group->getParticleGroup());
    ASSERT_NE(effect, nullptr);
    group->setVisible(false);
    // Hiding costs no restart, and 0 also shows that an undelayed group isn't reset when its form
    // pops up. Only the change back to visible adds one.
    EXPECT_EQ(effect->resets, 0);
    group->setVisible(true);
    EXPECT_EQ(effect->resets, 1);
}

TEST_F(UIParticleBoxTest, AOneShotEmitterRemovesItselfAndResetThenDoesNothing) {
    cc::UIParticleBox* once = box("once");
    ASSERT_NE(once->getEmitter(), nullptr);
    EXPECT_TRUE(once->getEmitter()->isAutoRemoveOnFinish());
    // The emitter is asked for again on every check, because the box returns null once the emitter
    // has removed itself.
    EXPECT_TRUE(frames().runUntil([&] { return once->getEmitter() == nullptr; }, 120));
    once->reset();  // nothing to restart
    EXPECT_EQ(once->getEmitter(), nullptr);

    // A looping emitter restarts.
    cc::UIParticleBox* file = box("file");
    frames().advance(0.5);
    // Particles must exist before the reset; otherwise a count of 0 afterwards would prove
    // nothing.
    ASSERT_GT(file->getEmitter()->particleCount(), 0);
    file->reset();
    EXPECT_EQ(file->getEmitter()->particleCount(), 0);
}

}  // namespace
