// The sample data set's effect library and flyer file: they load whole, every effect the game asks
// for by name builds and draws, and the one-shot ones end by themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/services/files.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"

namespace {

// Works on the real sample files: the search path is pointed at them, and the
// cc::ParticleDataManager singleton is dropped before and after each test, so a flyer list loaded
// by one test can't reach the next.
class SampleEffects : public effects::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Set after the base SetUp, so that this directory is the one in force when a test body
        // loads its files.
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        cc::ParticleDataManager::destroyInstance();
    }
    void TearDown() override {
        cc::ParticleDataManager::destroyInstance();
        EffectsTest::TearDown();
    }

    // Yields 53 names: 22 fixed ones, 10 for the streaks (stages 1 to 5, up and down) and 21 for
    // the bobs (7 colours with parts 0 to 2). They are lookup keys, so their spelling, odd as it
    // is in places, has to match the library's.
    static std::vector<std::string> namesAskedFor() {
        std::vector<std::string> names = {
            "dead_blue",       "dead_pruple",   "dead_skyblue",   "dead_yellow", "dead_green", "dead_red",
            "dead_fireball",   "dead_lave",     "dead_cloud",     "dead_stone",  "water_dead", "dead_chain1",
            "dead_ice",        "ranseqiu_boom", "zhadanqiu_boom", "star_show",   "ach_unlock", "mission_open",
            "fireball_energy", "click_click",   "tailing_crown",  "get_crown",
        };
        for (int stage = 1; stage <= 5; ++stage) {
            names.push_back("streak_up_" + std::to_string(stage));
            names.push_back("streak_down_" + std::to_string(stage));
        }
        for (const char* colour : {"blue", "purple", "skyblue", "yellow", "green", "red", "colour"}) {
            for (int part = 0; part < 3; ++part)
                names.push_back(std::string("bob_") + colour + "_" + std::to_string(part));
        }
        return names;
    }
};

TEST_F(SampleEffects, TheLibraryLoadsWholeAndEveryNamedEffectDraws) {
    ASSERT_TRUE(library()->initWithFile(cc::ExtendParticleDataManager::kLibraryFile));
    for (const std::string& name : namesAskedFor()) {
        SCOPED_TRACE(name);
        cc::ParticleGroup* group = show(name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->name(), name);
        frames().steps(3);
        EXPECT_GE(draws().commandsOf("quads").size(), 1u);
        // Removed before the next name is shown, so that the quads counted then can't come from
        // this effect.
        group->detach(true);
    }
    // Checked once after the loop, when no name is in the trace any more, so a failure here
    // doesn't say which effect caused it.
    EXPECT_TRUE(logs().lines("engine").empty()) << "a texture of the sample effects is missing";
}

TEST_F(SampleEffects, OneShotEffectsRemoveThemselvesAndLoopsStay) {
    ASSERT_TRUE(library()->initWithFile(cc::ExtendParticleDataManager::kLibraryFile));
    const std::vector<std::string> loops = {"tailing_crown", "bob_red_1"};
    const std::vector<std::string> shots = {"dead_red", "zhadanqiu_boom", "star_show", "mission_open",
                                            "click_click"};
    // The groups are gone after the advance below and their raw pointers must not be used; weak
    // tokens tell that they were freed without keeping them alive.
    std::vector<std::weak_ptr<void>> alive;
    int removed = 0, finished = 0;
    for (const std::string& name : shots) {
        cc::ParticleGroup* group = show(name);
        ASSERT_NE(group, nullptr) << name;
        group->removeCallback = [&](cc::ParticleGroup*) { ++removed; };
        group->finishCallback = [&](cc::ParticleGroup*) { ++finished; };
        alive.push_back(group->aliveToken());
    }
    for (const std::string& name : loops)
        ASSERT_NE(show(name), nullptr) << name;
    frames().advance(3);
    EXPECT_EQ(removed, static_cast<int>(shots.size()));
    EXPECT_EQ(finished, static_cast<int>(shots.size()));
    for (const auto& token : alive)
        EXPECT_TRUE(token.expired());
    // What is left: the two looping effects and what the bomb spawned (tag 678), which also ended.
    ASSERT_EQ(stage()->childCount(), loops.size());
}

TEST_F(SampleEffects, TheFlyerFileLoads) {
    cc::ParticleDataManager* flyer = cc::ParticleDataManager::getInstance();
    ASSERT_TRUE(flyer->initWithFile(cc::ParticleDataManager::kFlyerFile));
    // Asserted rather than expected, because the lines below index both lists.
    ASSERT_EQ(flyer->getListCount(), 2);
    EXPECT_EQ(flyer->getLists()[0][1].name, "coin");
    EXPECT_EQ(flyer->getLists()[1][0].values.size(), 17u);
}

}  // namespace
