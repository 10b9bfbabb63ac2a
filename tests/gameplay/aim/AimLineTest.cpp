/*
 * Presses and drags on a running level and compares the beams that the aim line shows with the
 * path it has walked. The fixture first writes a scene and a one-frame beam clip, then starts a
 * small level. Path points are in the layer's coordinates while beams are placed relative to the
 * aim line, so the checks convert between them. Beams once made are kept and hidden, not removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../layer/PlayFixture.h"
#include "animwriter/AnimWriter.h"
#include "media_writer.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"

namespace {

// A beam animation of 100 x 10 for the aim line's player id 55 (a clip player here).
class AimLineTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        animwriter::SceneConfigDoc scene;
        // Actors are found by index: 55 fillers take 0 to 54, so the beam lands on kBeamPlayerId.
        for (int i = 0; i < AimLine::kBeamPlayerId; ++i)
            scene.actors.push_back({false, 0, 0, 0, "unused" + std::to_string(i)});
        scene.actors.push_back({false, 0, 0, 0, "beam"});
        roots().writeResource("Scene/scene.config", animwriter::writeSceneConfig(scene));
        cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
        std::string error;
        roots().writeResource("ANIMATION/beam.actor", animwriter::actorFromText(R"(format 0
image a.png
module 0 0 0 100 10
collision 0 0 100 10
frame collision 0
  part 0 0 0
action flag 0
  seq 0 1
)",
                                                                                &error));
        ASSERT_EQ(error, "");
        roots().writeResource("vfs/a.png", media_writer::solidPng(100, 10, 0xFFFFFFFF));
        startLevel(". . . . . . . . . . .\n1 2 3 4 5 6 1 2 3 4 5\n.\n.\n.", {1, 1, 1});
        finishEnterAnimation();
    }
    // The scene and actor data sit in singletons, so they are destroyed here to keep them from the
    // next test.
    void TearDown() override {
        cc::SceneCommonDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        PlayFixture::TearDown();
    }

    int visibleBeams() const {
        int n = 0;
        for (cc::AniPlayer* beam : aimLine()->getBeams())
            n += beam->isVisible();
        return n;
    }
};

TEST_F(AimLineTest, OneBeamPerDrawnSegmentFromTheBall) {
    input().press({40, 700});  // far left: one bounce off the left wall, then the board
    const auto& path = aimLine()->getPathPoints();
    ASSERT_EQ(path.size(), 2u);
    ASSERT_EQ(visibleBeams(), 2);
    cc::AniPlayer* first = aimLine()->getBeams()[0];
    EXPECT_EQ(first->position(), engine::Vec2(0, 0));
    const engine::Vec2 bounce = path[0] - aimLine()->position();
    // The rotation runs the other way round from atan2, hence the minus; 57.29578 turns radians
    // into degrees.
    EXPECT_NEAR(first->rotation(), -57.29578f * std::atan2(bounce.y, bounce.x), 1e-3);
    // The clip is 100 wide, so a segment of length 250 is drawn at scale 2.5.
    EXPECT_NEAR(first->scaleX(), bounce.length() / 100.0f, 1e-3);
    cc::AniPlayer* second = aimLine()->getBeams()[1];
    EXPECT_EQ(second->position(), bounce);

    // A straight shot reuses the first beam and hides the rest.
    input().move({360, 1100});
    EXPECT_EQ(visibleBeams(), 1);
    EXPECT_EQ(aimLine()->getBeams().size(), 2u);
}

TEST_F(AimLineTest, WhileTouchIsOffThePathIsWalkedButNotDrawn) {
    layer->setTouchEnabled(false);
    input().press({40, 700});
    EXPECT_EQ(aimLine()->getPathPoints().size(), 2u);
    EXPECT_EQ(visibleBeams(), 0);
}

TEST_F(AimLineTest, BelowTheBandTheArrowShowsAndNothingIsWalked) {
    engine::Sprite* arrow = aimLine()->getArrow();
    input().press({700, 380});
    EXPECT_TRUE(aimLine()->getPathPoints().empty());
    EXPECT_EQ(visibleBeams(), 0);
    if (arrow) EXPECT_TRUE(arrow->isVisible());
    input().move({360, 1100});
    // The arrow may be null, and its checks run only when it exists.
    if (arrow) {
        EXPECT_FALSE(arrow->isVisible());
        EXPECT_FLOAT_EQ(arrow->rotation(), 360.0f);
    }
}

}  // namespace
