/*
 * Checks what the factory functions build: bubbles from a type id or from tile bytes, overlays
 * from a property index and value, and the frames for colours and aim dots. Tables pair each input
 * with the expected class, picture or skeleton, and the results are compared with frames from the
 * shared frame store and with the log of the fake skeleton library. Ids and indexes outside the
 * known ones have to give null, while missing assets must still give an object, just without its
 * picture or animation. Most bubbles here are examined without being put on stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "BubbleFixture.h"
#include "gameplay/bubble/AddStepBubble.h"
#include "gameplay/bubble/BlackHoleBubble.h"
#include "gameplay/bubble/BombBubble.h"
#include "gameplay/bubble/CloudBubble.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/FireBallBubble.h"
#include "gameplay/bubble/FireCover.h"
#include "gameplay/bubble/FlipCover.h"
#include "gameplay/bubble/InkpotBubble.h"
#include "gameplay/bubble/LavaBubble.h"
#include "gameplay/bubble/LightingBubble.h"
#include "gameplay/bubble/NormalBubble.h"
#include "gameplay/bubble/RainbowBubble.h"
#include "gameplay/bubble/SmilebombBubble.h"

namespace bubbletest {
namespace {

class BubbleFactory : public BubbleTest {};

// Each row sets either frame or skeleton and leaves the other null, and the test checks that the
// unused one is really absent.
struct TypeCase {
    int type;
    // A reference is enough, since type_info objects last as long as the program.
    const std::type_info& cls;
    const char* frame;      // the picture set on mainSprite; null: no mainSprite
    const char* skeleton;   // the looks; null: no animation
    const char* standClip;  // the clip the looks loop
};

// Two kinds cover a range of ids, sampled at both ends and in between: 26 to 30 with 28, and 32 to
// 38 with 35. Ids 39 to 41 share a class but differ in the clip they stand with.
const TypeCase kTypes[] = {
    {1, typeid(NormalBubble), "bubbles/blue.png", nullptr, nullptr},
    {2, typeid(NormalBubble), "bubbles/purple.png", nullptr, nullptr},
    {3, typeid(NormalBubble), "bubbles/skyblue.png", nullptr, nullptr},
    {4, typeid(NormalBubble), "bubbles/yellow.png", nullptr, nullptr},
    {5, typeid(NormalBubble), "bubbles/green.png", nullptr, nullptr},
    {6, typeid(NormalBubble), "bubbles/red.png", nullptr, nullptr},
    {7, typeid(NormalBubble), "bubbles/gray.png", nullptr, nullptr},
    {9, typeid(Bubble), "bubbles/rock.png", nullptr, nullptr},
    {12, typeid(BlackHoleBubble), "bubbles/blackhole.png", nullptr, nullptr},
    {13, typeid(CloudBubble), nullptr, "ball_effect", "cloud_stand"},
    {14, typeid(LavaBubble), nullptr, "ball_effect", "zhadanqiu_stand"},
    {15, typeid(SingleColorBubble), "bubbles/color_000.png", nullptr, nullptr},
    {16, typeid(RainbowBubble), nullptr, "ball_effect", "ranseqiu_stand"},
    {26, typeid(SmilebombBubble), nullptr, "ball_effect", "slimebomb_stand"},
    {28, typeid(SmilebombBubble), nullptr, "ball_effect", "slimebomb_stand"},
    {30, typeid(SmilebombBubble), nullptr, "ball_effect", "slimebomb_stand"},
    {32, typeid(InkpotBubble), nullptr, "ball_effect_1", "ranseqiu_stand"},
    {35, typeid(InkpotBubble), nullptr, "ball_effect_1", "ranseqiu_stand"},
    {38, typeid(InkpotBubble), nullptr, "ball_effect_1", "ranseqiu_stand"},
    {39, typeid(AddStepBubble), nullptr, "zhengfuqiu", "stand_fu"},
    {40, typeid(AddStepBubble), nullptr, "zhengfuqiu", "stand_zheng"},
    {41, typeid(AddStepBubble), nullptr, "zhengfuqiu", "stand_fu"},
    {200, typeid(BombBubble), "bubbles/bomb.png", nullptr, nullptr},
    {201, typeid(FireBallBubble), nullptr, "fireball", "stand"},
    {202, typeid(LightingBubble), nullptr, "lightningball", "stand"},
};

// Row 3 and column 7 differ on purpose, so that swapped arguments would show. The class is
// compared through typeid, which demands the exact class where a dynamic_cast would also accept a
// derived one; the rock, for one, must be a plain Bubble.
TEST_F(BubbleFactory, EveryTypeIdBuildsItsClassWithItsPictureOrLooks) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The log runs on from row to row, so it is emptied before the bubble is made; its exact
        // content is compared below.
        skeletons.requested.clear();
        Bubble* bubble = BubbleUtils::createBubble(c.type, 3, 7);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(typeid(*bubble), c.cls);
        EXPECT_EQ(bubble->getTypeId(), c.type);  // ranges keep their exact id
        EXPECT_EQ(bubble->getRow(), 3);
        EXPECT_EQ(bubble->getCol(), 7);
        if (c.frame) {
            ASSERT_NE(bubble->getMainSprite(), nullptr);
            EXPECT_TRUE(bubble->getMainSprite()->isFrameDisplayed(frame(c.frame)));
            EXPECT_EQ(bubble->getMainSprite()->parent(), bubble);
            EXPECT_EQ(bubble->getMainSprite()->z(), 0);
        } else {
            EXPECT_EQ(bubble->getMainSprite(), nullptr);
        }
        if (c.skeleton) {
            ASSERT_NE(bubble->getAnimation(), nullptr);
            EXPECT_EQ(skeletons.requested, std::vector<std::string>{c.skeleton});
            EXPECT_EQ(bubble->getAnimation()->z(), 0);
            auto* looks = dynamic_cast<fakefx::FakeSkeleton*>(bubble->getAnimation()->getSkeletonAnimation());
            ASSERT_NE(looks, nullptr);
            // The looks start looping while the bubble is being made, before it has been on a
            // stage.
            EXPECT_EQ(looks->calls, std::vector<std::string>{std::string("set 0 ") + c.standClip + " loop"});
        } else {
            EXPECT_EQ(bubble->getAnimation(), nullptr);
            EXPECT_TRUE(skeletons.requested.empty());
        }
        // The overlay container and the hidden mask are there for every kind.
        ASSERT_NE(bubble->getPropertyNode(), nullptr);
        // Picture and looks sit at depth 0, overlays at 1 and the mask at 2, so each layer is
        // drawn in front of the one before it.
        EXPECT_EQ(bubble->getPropertyNode()->z(), 1);
        ASSERT_NE(bubble->getMaskSprite(), nullptr);
        EXPECT_EQ(bubble->getMaskSprite()->z(), 2);
        EXPECT_FALSE(bubble->getMaskSprite()->isVisible());
        EXPECT_TRUE(bubble->getMaskSprite()->isFrameDisplayed(frame("bubbles/guide.png")));
        // With cascading on, fading the bubble also fades the picture, overlays and mask below it.
        EXPECT_TRUE(bubble->isCascadeOpacityEnabled());
    }
}

// The ids lie in the gaps and at the edges of the known ones: 8 between grey and rock, 31 between
// the two ranges, 199 and 203 around 200 to 202.
TEST_F(BubbleFactory, IdsWithoutAClassGiveNoBubble) {
    for (int type : {0, 8, 10, 11, 17, 19, 21, 22, 23, 24, 25, 31, 42, 100, 199, 203, 255, -1}) {
        SCOPED_TRACE("type " + std::to_string(type));
        EXPECT_EQ(BubbleUtils::createBubble(type, 0, 0), nullptr);
        // Tiles hold bytes, so -1 becomes 255 here. Bytes 1, 5, 7 and 11 are set as well, to show
        // that an unknown type stops the work before overlays are made for them.
        EXPECT_EQ(BubbleUtils::createBubble(
                      TileData{static_cast<uint8_t>(type), 3, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0}, 0, 0),
                  nullptr);
    }
    // No overlay was made for those tiles either: the fire and flip covers would have asked for their
    // skeletons.
    EXPECT_TRUE(skeletons.requested.empty());
    // An empty tile has no type byte to read, which also counts as no bubble.
    EXPECT_EQ(BubbleUtils::createBubble(TileData{}, 0, 0), nullptr);
}

// Byte 0 is the type. A later byte i with value v, when not zero, becomes an overlay named "i_v":
// byte 7 with value 2 gives "7_2".
TEST_F(BubbleFactory, TileDataAddsAnOverlayPerSetProperty) {
    // 13 bytes, indexes 0 to 12, with zero meaning that the property is not set.
    TileData tile(13, 0);
    tile[0] = 5;
    tile[1] = 4;  // second colour
    tile[7] = 2;  // chain level
    tile[6] = 1;  // fly-ball
    Bubble* bubble = BubbleUtils::createBubble(tile, 2, 4);
    ASSERT_NE(bubble, nullptr);
    engine::Node* overlays = bubble->getPropertyNode();
    // Three of the twelve property bytes are set, and the zero ones must not leave empty overlays
    // behind.
    ASSERT_EQ(overlays->childCount(), 3u);
    struct Expected {
        const char* name;
        const char* frame;
        int z;
    };
    for (const Expected& e : {Expected{"1_4", "bubbles/004.png", 0}, Expected{"7_2", "bubbles/chain2.png", 0},
                              Expected{"6_1", "bubbles/flyball_1.png", 1}}) {
        SCOPED_TRACE(e.name);
        auto* cover = overlays->childByName<Cover>(e.name);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->z(), e.z);
        ASSERT_NE(cover->getSprite(), nullptr);
        EXPECT_TRUE(cover->getSprite()->isFrameDisplayed(frame(e.frame)));
    }
    // The fly-ball overlay is drawn in front of the others.
    EXPECT_EQ(overlays->children().back()->name(), "6_1");
    // A short tile carries only the bytes it has.
    Bubble* shortTile = BubbleUtils::createBubble(TileData{1, 2}, 0, 0);
    ASSERT_NE(shortTile, nullptr);
    ASSERT_EQ(shortTile->getPropertyNode()->childCount(), 1u);
    EXPECT_NE(shortTile->getPropertyNode()->childByName("1_2"), nullptr);
    // The blocking byte has no overlay.
    TileData blocking(13, 0);
    blocking[0] = 1;
    blocking[12] = 1;
    EXPECT_EQ(BubbleUtils::createBubble(blocking, 0, 0)->getPropertyNode()->childCount(), 0u);
}

// Covers are made directly here, without a bubble. For some indexes the value becomes part of the
// frame name, as with index 8 and value 5 giving "countdown_5"; for others it does not, as with
// index 10 and value 4 giving "laser". Indexes 5 and 11 have classes of their own that show a
// skeleton instead of a picture.
TEST_F(BubbleFactory, PropertyOverlaysByIndex) {
    struct Case {
        int index, value;
        const std::type_info& cls;
        const char* frame;  // plain covers
    };
    const Case cases[] = {
        {1, 3, typeid(Cover), "bubbles/003.png"},    {2, 1, typeid(Cover), "bubbles/slime.png"},
        {3, 2, typeid(Cover), "bubbles/stone2.png"}, {4, 1, typeid(Cover), "bubbles/water.png"},
        {5, 1, typeid(FireCover), nullptr},          {6, 1, typeid(Cover), "bubbles/flyball_1.png"},
        {7, 1, typeid(Cover), "bubbles/chain1.png"}, {8, 5, typeid(Cover), "bubbles/countdown_5.png"},
        {9, 1, typeid(Cover), "bubbles/ice.png"},    {10, 4, typeid(Cover), "bubbles/laser.png"},
        {11, 2, typeid(FlipCover), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        Cover* cover = BubbleUtils::createProperty(c.index, c.value);
        ASSERT_NE(cover, nullptr);
        // Compares the exact class, so a FireCover or FlipCover in place of a plain Cover would
        // fail.
        EXPECT_EQ(typeid(*cover), c.cls);
        EXPECT_EQ(cover->getIndex(), c.index);
        EXPECT_EQ(cover->getValue(), c.value);
        if (c.frame) {
            ASSERT_NE(cover->getSprite(), nullptr);
            EXPECT_TRUE(cover->getSprite()->isFrameDisplayed(frame(c.frame)));
            EXPECT_EQ(cover->getAnimation(), nullptr);
        } else {
            EXPECT_EQ(cover->getSprite(), nullptr);
            EXPECT_NE(cover->getAnimation(), nullptr);
        }
    }
    // Index 0 is the type byte and 12 the blocking byte, neither of which has an overlay; 13 and
    // -1 lie outside the tile.
    for (int index : {0, 12, 13, -1})
        EXPECT_EQ(BubbleUtils::createProperty(index, 1), nullptr) << index;
}

// The two lookups differ outside the colours 1 to 6: a bubble frame is then null, while an aim dot
// falls back to the default picture.
TEST_F(BubbleFactory, ColourFramesAndAimDots) {
    const char* bubbles[] = {"bubbles/blue.png",   "bubbles/purple.png", "bubbles/skyblue.png",
                             "bubbles/yellow.png", "bubbles/green.png",  "bubbles/red.png"};
    // These are lookup keys and follow the spelling of the frames in the sheet, which is not the
    // same as in the list above.
    const char* dots[] = {"img/blue.png",   "img/pruple.png", "img/skyblue.png",
                          "img/yellow.png", "img/green.png",  "img/red.png"};
    for (int colour = 1; colour <= 6; ++colour) {
        SCOPED_TRACE(colour);
        // Frames are compared by pointer: both sides come from the same store, so the same name
        // yields the same object. Colours start at 1 and the arrays at 0, hence colour 6 reads
        // entry 5.
        EXPECT_EQ(BubbleUtils::createColorSpriteFrame(colour), frame(bubbles[colour - 1]));
        EXPECT_EQ(BubbleUtils::createAimDot(colour), frame(dots[colour - 1]));
        // Two failed lookups would also compare equal, so a real frame is demanded here.
        EXPECT_NE(BubbleUtils::createAimDot(colour), nullptr);
    }
    for (int other : {0, 7, 9, 200, -1}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(BubbleUtils::createColorSpriteFrame(other), nullptr);
        EXPECT_EQ(BubbleUtils::createAimDot(other), frame("img/default.png"));
    }
}

// Frames are removed before the bubble is made, because the picture is looked up while it is being
// built. The sprites must still exist, so that code which reads them without a null check keeps
// working.
TEST_F(BubbleFactory, AMissingFrameLeavesThePictureEmpty) {
    engine::SheetFrameStore::current().remove("bubbles/red.png");
    engine::SheetFrameStore::current().remove("bubbles/guide.png");
    Bubble* bubble = BubbleUtils::createBubble(6, 0, 0);
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->getMainSprite(), nullptr);
    // The sprite is there but shows nothing, which differs from kinds that have no main sprite at
    // all.
    EXPECT_FALSE(bubble->getMainSprite()->hasPicture());
    ASSERT_NE(bubble->getMaskSprite(), nullptr);
    EXPECT_FALSE(bubble->getMaskSprite()->hasPicture());
    EXPECT_EQ(BubbleUtils::createColorSpriteFrame(6), nullptr);
    // A plain overlay without its frame is still made and named, only without a picture.
    engine::SheetFrameStore::current().remove("bubbles/ice.png");
    Cover* ice = BubbleUtils::createProperty(9, 1);
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(ice->getSprite(), nullptr);
    EXPECT_FALSE(ice->getSprite()->hasPicture());
}

// Callers cannot take an animation for granted, even on a kind that normally has one:
// getAnimation() is null when the skeleton cannot be loaded. The ids pick one from each class that
// shows a skeleton.
TEST_F(BubbleFactory, WithoutSkeletonsTheAnimatedKindsStillExist) {
    cc::SkeletonAnimation::setLoader({});
    for (int type : {13, 14, 16, 26, 32, 39, 201, 202}) {
        Bubble* bubble = BubbleUtils::createBubble(type, 0, 0);
        ASSERT_NE(bubble, nullptr) << type;
        EXPECT_EQ(bubble->getAnimation(), nullptr) << type;
    }
    Cover* fire = BubbleUtils::createProperty(5, 1);
    Cover* gate = BubbleUtils::createProperty(11, 1);
    // Both pointers are tested before either is used below.
    ASSERT_TRUE(fire && gate);
    EXPECT_EQ(fire->getAnimation(), nullptr);
    EXPECT_EQ(gate->getAnimation(), nullptr);
}

// The pool functions can be called but hold nothing back: after put() the pool is still empty, and
// get() returns null even for the type just handed in. A caller therefore has to make a new bubble
// when get() yields null.
TEST_F(BubbleFactory, NothingIsPooled) {
    BubbleUtils::initBubblePool();
    Bubble* bubble = place(BubbleUtils::createBubble(1, 0, 0));
    BubbleUtils::put(bubble);
    EXPECT_TRUE(BubbleUtils::bubblePool().empty());
    EXPECT_EQ(BubbleUtils::get(1, 0, 0), nullptr);
}

}  // namespace
}  // namespace bubbletest
