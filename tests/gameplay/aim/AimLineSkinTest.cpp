// The aim line's beam skin: a skeletal beam takes the skin of the loaded ball's colour and loops its
// "stand" animation on track 0, once, however often the walk passes by.
#include <gtest/gtest.h>

#include "../../support/SkeletalFixture.h"
#include "gameplay/aim/AimLine.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/SpineAniPlayer.h"

namespace {

class AimLineSkinTest : public skeltest::SkeletalTest {
protected:
    // Class id 0: a beam skeleton with its own first action "fly", the loop "stand" and a red skin.
    void SetUp() override {
        SkeletalTest::SetUp();
        skeleton_writer::SkeletonJson json = skeltest::hero();
        json.region("body", "body", {.path = "red_body", .width = 16, .height = 16}, "shot_red");
        json.rotate("fly", "arm", {{0, 0}, {0.5f, 45}});
        json.rotate("stand", "arm", {{0, 0}, {1, 90}});
        writeSkeletal("beam", json, {{"fly", {}, {0, 0, 100, 10}}, {"stand", {}, {0, 0, 100, 10}}});
        scene({"beam"});
    }

    cc::SkeletonAnimation* skeletonOf(cc::AniPlayer* beam) {
        auto* player = dynamic_cast<cc::SpineAniPlayer*>(beam->getAniPlayer());
        return player ? player->getSkeleton() : nullptr;
    }
};

TEST_F(AimLineSkinTest, ASkeletalBeamTakesTheColourSkinAndLoopsStandOnce) {
    engine::Ptr<AimLine> line(AimLine::create(nullptr));
    engine::Ptr<cc::AniPlayer> beam(
        cc::AniPlayer::create(0, 0, 0, true, cc::AniPlayState(0), cc::AniPlayType(0)));
    ASSERT_TRUE(line && beam);
    cc::SkeletonAnimation* skeleton = skeletonOf(beam.get());
    ASSERT_NE(skeleton, nullptr);

    line->initLaserSkin(beam.get(), 6);
    ASSERT_NE(skeleton->pose().skin(), nullptr);
    EXPECT_EQ(skeleton->pose().skin()->name, "shot_red");
    const cc::TrackEntry* entry = skeleton->current(0);
    ASSERT_TRUE(entry && entry->motion);
    EXPECT_EQ(entry->motion->name, "stand");
    EXPECT_TRUE(entry->loop);

    // The next walk draws the segment again: the loop runs on instead of starting over.
    skeleton->update(0.25f);
    line->initLaserSkin(beam.get(), 6);
    EXPECT_EQ(skeleton->current(0), entry);
    EXPECT_GT(skeleton->current(0)->trackTime(), 0.0);
}

}  // namespace
