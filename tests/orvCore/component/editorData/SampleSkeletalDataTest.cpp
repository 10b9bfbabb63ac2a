// The sample data set's skeletal animations load whole (directly or through the atlas map) and have
// the animations the game plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/files.h"
#include "orvCore/component/editorData/AnimationDataSource.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "orvCore/component/effect/Spine.h"
#include "testing/harness.h"

namespace {

// Points the engine fixture at the sample directory and empties the skeletal loader's static
// state. ATLAS_MAP is filled on first need and then kept for the whole process, so without the
// clearing a map read under other search paths would decide which atlas a skeleton gets.
class SampleSkeletalData : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        cc::SpineAnimationData::ATLAS_MAP.clear();
        cc::EditorDataManager::destroyInstance();
        // Scene tests get the data source by loading a scene config; no config is loaded here, so
        // it is installed by hand.
        cc::installAnimationDataSource();
    }
    void TearDown() override {
        cc::SpineAnimationData::ATLAS_MAP.clear();
        cc::EditorDataManager::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SampleSkeletalData, EverySkeletonLoadsWithTheAnimationsTheGamePlays) {
    struct Case {
        const char* skeleton;
        const char* atlas;
        std::vector<const char*> animations;
    };
    // The first skeleton has an atlas of its own name. The other two do not, and both must reach
    // effect_common through the atlas map.
    const Case cases[] = {
        {"ball_effect",
         "EFFECT/ball_effect.atlas",
         {"cloud_stand", "zhadanqiu_stand", "zhadanqiu_boom", "ranseqiu_stand", "ranseqiu_boom",
          "slimebomb_stand", "slimebomb_bomb"}},
        {"fire_energy", "EFFECT/effect_common.atlas", {"stand"}},
        {"tips_effect", "EFFECT/effect_common.atlas", {"10_shots_left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton);
        // The empty atlas name leaves the choice to the loader: the atlas named like the skeleton
        // if there is one, else the map's entry.
        auto data = cc::SpineAnimationData::createWithFileName(c.skeleton, "");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getAtlas()->path(), c.atlas);
        EXPECT_FALSE(data->getAtlas()->pages()[0].placeholder);
        for (const char* name : c.animations) {
            EXPECT_TRUE(data->hasAnimation(name)) << name;
            EXPECT_GT(data->getSkeletonData()->findMotion(name)->duration, 0) << name;
        }
        // Every action of the ".sp" file names one of its animations.
        EXPECT_EQ(data->getActionCount(), static_cast<int>(c.animations.size()));
        for (int i = 0; i < data->getActionCount(); ++i)
            EXPECT_TRUE(data->hasAnimation(data->getActionNameByIndex(i))) << i;
    }
}

TEST_F(SampleSkeletalData, TheBannerPlaysOnceAndDraws) {
    cc::Spine* banner = cc::Spine::create("tips_effect", "");
    ASSERT_NE(banner, nullptr);
    stage()->add(banner);
    int completions = 0;
    // The listener counts calls instead of setting a flag, so a second completion would show too.
    banner->setCompleteListener([&](cc::TrackEntry*) { ++completions; });
    banner->setAnimation(0, "10_shots_left", false);
    // One frame has to run before there are draw commands to look at.
    frames().step();
    ASSERT_EQ(draws().commandsOf("skeleton").size(), 1u);
    EXPECT_NE(draws().commandsOf("skeleton")[0]->textureId, 0u);
    // The animation was started without looping, so running on past its end must leave the count
    // at exactly 1.
    frames().advance(2);
    EXPECT_EQ(completions, 1);
}

}  // namespace
