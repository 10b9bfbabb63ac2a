// How the clip player builds a frame: part placement and transforms, blending, effects, image
// variants, and the parts it must not draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AniFixture.h"
#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "orvCore/component/service/EncryptManager.h"

namespace {

// One frame with one part: module 0 is 40 x 20 at (0, 0) of "a.png"; the part at file (10, 20).
animwriter::ActorDoc onePart(int code, int effect = -1) {
    animwriter::ActorDoc doc;
    // The second list holds the suit variants, picked by index: 0 is a_red and 1 is a_blue.
    doc.images.push_back({"a.png", {"a_red", "a_blue"}});
    doc.modules.push_back({0, 0, 0, 40, 20});
    animwriter::ActorFrame frame;
    animwriter::ActorPart part;
    part.module = 0;
    part.x = 10;
    part.y = 20;
    part.code = code;
    // An index into doc.effects: 0 selects the single effect below, and -1 leaves the part without
    // one.
    part.effect = effect;
    frame.parts.push_back(part);
    doc.frames.push_back(frame);
    // The action's single entry is left at its defaults and so shows frame 0; tests that need more
    // entries append to this list.
    doc.actions.push_back({0, {animwriter::ActorEntry{}}});
    // A turn of 30 degrees, a scale of 1.5 across and 0.5 down, and a colour with alpha in the top
    // byte: 0x80FF0000 is opacity 128 with red 255, green 0 and blue 0.
    doc.effects.push_back({30, 1.5, 0.5, 0x80FF0000});
    return doc;
}

// The tests share one pattern: show() builds the first frame, the test changes a setting,
// setActionID(0, true, 0) marks the frame for a rebuild, and the next update(0) applies the change
// to the pool sprites that sprite() reads.
class ClipFrame : public anitest::AniTest {
protected:
    // Puts the document into a scene as the actor "part" and builds its first frame. The scene
    // also lists glow.png as an additive image, which the blending test relies on. The result is
    // null if no player could be made.
    engine::Ptr<cc::ClipAniPlayer> show(const animwriter::ActorDoc& doc, bool flipped = false) {
        scene({"part"}, {"glow.png"});
        actor("part", doc);
        engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_LOOP, cc::APT_FORWARD);
        if (player) {
            // The flip comes before the update, so the first frame built already has the requested
            // side and is left clean, not waiting for a rebuild.
            player->setFlippedX(flipped);
            player->update(0);
        }
        return player;
    }
    // Pool slot i draws part i of the current frame, so a part's index in the document is also its
    // index here.
    static cc::SpriteEx* sprite(cc::ClipAniPlayer* player, size_t i = 0) {
        return player->getPartSprites().at(i);
    }
};

// Code 0 keeps W = 40 and H = 20, so the centre is 10 + 20 = 30 and -20 - 10 = -30. Code 1 swaps
// the sides: 10 + 10 = 20 and -20 - 20 = -40. Flipped, code 0 first moves x to -10 - 40 = -50,
// which puts the centre at -50 + 20 = -30. Code 9 lies outside the table of transforms and is
// drawn like code 0.
TEST_F(ClipFrame, TransformCodesTurnMirrorAndPlaceThePart) {
    struct Case {
        int code;
        bool flipped;
        bool flipX;
        float rotation;
        engine::Vec2 position;  // the part's centre: (x + W / 2, -20 - H / 2)
    };
    // W x H is 40 x 20, or 20 x 40 for the codes that turn by a quarter (1, 3, 6, 7).
    const Case cases[] = {
        {0, false, false, 0, {30, -30}},
        {1, false, false, 270, {20, -40}},
        {2, false, false, 180, {30, -30}},
        {3, false, false, 90, {20, -40}},
        {4, false, true, 0, {30, -30}},
        {5, false, true, 180, {30, -30}},
        {6, false, true, 90, {20, -40}},
        {7, false, true, 270, {20, -40}},
        {9, false, false, 0, {30, -30}},
        // Flipped: the code is mirrored and x becomes -x - W; 6 and 7 map back to 1 and 3.
        {0, true, true, 0, {-30, -30}},
        {1, true, true, 90, {-20, -40}},
        {2, true, true, 180, {-30, -30}},
        {3, true, true, 270, {-20, -40}},
        {4, true, false, 0, {-30, -30}},
        {5, true, false, 180, {-30, -30}},
        {6, true, false, 270, {-20, -40}},
        {7, true, false, 90, {-20, -40}},
    };
    for (const Case& c : cases) {
        engine::Ptr<cc::ClipAniPlayer> player = show(onePart(c.code), c.flipped);
        ASSERT_TRUE(player);
        cc::SpriteEx* s = sprite(player);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->isFlippedX(), c.flipX) << c.code << " flipped " << c.flipped;
        EXPECT_EQ(s->rotation(), c.rotation) << c.code << " flipped " << c.flipped;
        EXPECT_EQ(s->position(), c.position) << c.code << " flipped " << c.flipped;
        // The texture rectangle stays 40 x 20 even for the quarter turns, because the sprite's
        // rotation does the turning and the source area is untouched.
        EXPECT_EQ(s->textureRect(), engine::Rect(0, 0, 40, 20));
        EXPECT_EQ(s->scaleX(), 1.0f);
        // The cases reuse the same scene and actor names with different documents, so the managers
        // are reset before the next show().
        resetManagers();
    }
}

// The effect's turn is added to that of the code: code 3 gives 90 + 30 = 120. A flip reverses the
// effect's turn, so 30 becomes 360 - 30 = 330. Under a quarter turn the part's axes are exchanged,
// and the scales 1.5 and 0.5 trade places with them.
TEST_F(ClipFrame, PartEffectsColourTurnAndScale) {
    struct Case {
        int code;
        bool flipped;
        float rotation, scaleX, scaleY;
    };
    for (const Case& c :
         {Case{0, false, 30, 1.5f, 0.5f}, Case{0, true, 330, 1.5f, 0.5f}, Case{3, false, 120, 0.5f, 1.5f}}) {
        engine::Ptr<cc::ClipAniPlayer> player = show(onePart(c.code, 0), c.flipped);
        cc::SpriteEx* s = sprite(player);
        EXPECT_EQ(s->rotation(), c.rotation) << c.code << c.flipped;
        EXPECT_FLOAT_EQ(s->scaleX(), c.scaleX) << c.code << c.flipped;
        EXPECT_FLOAT_EQ(s->scaleY(), c.scaleY) << c.code << c.flipped;
        EXPECT_EQ(s->opacity(), 128);
        EXPECT_EQ(s->color(), (engine::Color3B{255, 0, 0}));
        resetManagers();
    }
    // Without an effect: opaque white at scale 1.
    engine::Ptr<cc::ClipAniPlayer> plain = show(onePart(0));
    EXPECT_EQ(sprite(plain)->opacity(), 255);
    EXPECT_EQ(sprite(plain)->color(), engine::Color3B::white());
}

TEST_F(ClipFrame, BlendingAdditiveImagesFirstThenTheCustomFunction) {
    animwriter::ActorDoc doc = onePart(0);
    doc.images.push_back({"glow.png", {}});
    // Module 1 cuts its area from image 1, the glow.png just added; the second part then draws
    // that module.
    doc.modules.push_back({1, 0, 0, 8, 8});
    doc.frames[0].parts.push_back({});
    doc.frames[0].parts.back().module = 1;
    // A part whose image file is missing is not drawn, so the file has to exist before show()
    // builds the frame.
    writePng("vfs/glow.png");
    engine::Ptr<cc::ClipAniPlayer> player = show(doc);
    EXPECT_EQ(sprite(player, 0)->blend(), engine::Blend::premultiplied());
    EXPECT_EQ(sprite(player, 1)->blend(), engine::Blend::additive());

    const engine::Blend custom{0x302, 0x303};
    player->setCustomBlendFunc(custom);
    // The action is already 0; passing true restarts it anyway, which marks the frame so that the
    // update builds it with the new function.
    player->setActionID(0, true, 0);
    player->update(0);
    EXPECT_EQ(sprite(player, 0)->blend(), custom);
    EXPECT_EQ(sprite(player, 1)->blend(), engine::Blend::additive());  // the scene configuration wins
}

TEST_F(ClipFrame, SuitChangesPickAnImageVariantAtTheNextRebuild) {
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    engine::TextureStore& store = engine::TextureStore::current();
    // Reads the sprite's texture afresh at each call. The checks look for the path inside the
    // store's key instead of comparing the whole key, so anything else the key holds does not
    // matter.
    auto imageShown = [&] { return store.keyOf(sprite(player)->texture()); };
    const std::string base = imageShown();
    EXPECT_NE(base.find("vfs/a.png"), std::string::npos);

    struct Case {
        int variant;
        const char* image;
    };
    // Variant 5 is past the two in the list: the getter still returns 5, but the base image is
    // shown. -1 takes the choice back. The order alternates between variants and the base image,
    // so each pass has to change the texture to succeed.
    for (const Case& c :
         {Case{1, "vfs/a_blue.png"}, Case{5, "vfs/a.png"}, Case{0, "vfs/a_red.png"}, Case{-1, "vfs/a.png"}}) {
        player->setSuitChange(0, c.variant);
        EXPECT_EQ(player->getSuitChangeID(0), c.variant < 0 ? -1 : c.variant);
        player->setActionID(0, true, 0);  // marks the frame for a rebuild
        player->update(0);
        EXPECT_NE(imageShown().find(c.image), std::string::npos) << c.variant << " shows " << imageShown();
    }
    // The loop ended on -1, so a variant is set again first; otherwise the check after the clear
    // would hold even if nothing had been cleared.
    player->setSuitChange(0, 1);
    player->clearSuitChangeData();
    EXPECT_EQ(player->getSuitChangeID(0), -1);
}

TEST_F(ClipFrame, TheLanguageFunctionMapsImagePaths) {
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    std::vector<std::string> asked;
    // The function receives the full resource path, with its vfs/ prefix, and the path it returns
    // is the one loaded.
    player->setI18nFunc(
        [&](const std::string& path) {
            asked.push_back(path);
            return std::string("vfs/a_red.png");
        },
        "unused");
    player->setActionID(0, true, 0);
    player->update(0);
    // A single call is expected: show() built its frame before the function was set, and the one
    // rebuild since then has one part.
    EXPECT_EQ(asked, (std::vector<std::string>{"vfs/a.png"}));
    EXPECT_NE(engine::TextureStore::current().keyOf(sprite(player)->texture()).find("a_red"),
              std::string::npos);
}

TEST_F(ClipFrame, PartsWithMissingPiecesAreNotDrawn) {
    // Part 0 names a module that does not exist, part 1 a module of an image that does not exist,
    // part 2 an image whose file is missing, part 3 is fine.
    animwriter::ActorDoc doc = onePart(0);
    doc.images.push_back({"missing.png", {}});
    // The first number is the image index. Module 1 points to image 7, which is not in the list,
    // and module 2 to image 1, the missing.png without a file.
    doc.modules.push_back({7, 0, 0, 4, 4});
    doc.modules.push_back({1, 0, 0, 4, 4});
    // The part from onePart() goes, so that the four below take slots 0 to 3.
    doc.frames[0].parts.clear();
    for (int module : {9, 1, 2, 0}) {
        doc.frames[0].parts.push_back({});
        doc.frames[0].parts.back().module = module;
    }
    engine::Ptr<cc::ClipAniPlayer> player = show(doc);
    // Parts that cannot be drawn still take a pool slot and are merely hidden; part 3 therefore
    // stays at sprite 3 instead of moving up.
    ASSERT_EQ(player->getPartSprites().size(), 4u);
    EXPECT_FALSE(sprite(player, 0)->isVisible());
    EXPECT_FALSE(sprite(player, 1)->isVisible());
    EXPECT_FALSE(sprite(player, 2)->isVisible());
    EXPECT_TRUE(sprite(player, 3)->isVisible());
}

TEST_F(ClipFrame, AnActionOutOfRangeShowsFrameZero) {
    scene({"clock"});
    actor("clock", anitest::clip({1, 1}, 3));
    // Below the range, one past the single action, and far past it. Creation succeeds for all
    // three, and the player falls back to frame 0 with no entries and an empty collision box.
    for (int action : {-1, 1, 40}) {
        engine::Ptr<cc::ClipAniPlayer> player(
            cc::ClipAniPlayer::create(cc::AnimationID(0, action, 1, false, cc::APS_LOOP)));
        ASSERT_TRUE(player);
        player->update(0);
        EXPECT_EQ(frameShown(player), 0) << action;
        EXPECT_EQ(player->getSequenceCount(), 0);
        EXPECT_EQ(player->getCollisionBox(), engine::Rect());
    }
}

TEST_F(ClipFrame, FlippingMarksTheFrameOnlyWhenItChanges) {
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    ASSERT_FALSE(player->isFrameDirty());
    // The player is already unflipped, so this call must not cost a rebuild.
    player->setFlippedX(false);
    EXPECT_FALSE(player->isFrameDirty());
    player->setFlippedX(true);
    EXPECT_TRUE(player->isFrameDirty());
    player->update(0);
    // The flag alone moves nothing; the update rebuilds the part at x = -10 - 40 = -50, with its
    // centre at -50 + 20 = -30.
    EXPECT_EQ(sprite(player)->position(), engine::Vec2(-30, -30));
}

TEST_F(ClipFrame, TexturesFollowTheFilteringSwitchAndThePackedImageFlag) {
    // The switch is static, shared by the players, and takes effect when parts are textured. Each
    // value is therefore set before a build.
    cc::ClipAniPlayer::sUseAntialiasTextures_ = false;
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    EXPECT_FALSE(sprite(player)->texture()->isAntiAliased());
    cc::ClipAniPlayer::sUseAntialiasTextures_ = true;
    player->setActionID(0, true, 0);
    player->update(0);
    EXPECT_TRUE(sprite(player)->texture()->isAntiAliased());

    // With the packed flag set the part comes from "vfs/a.bin", not "vfs/a.png".
    const std::vector<uint8_t> png = media_writer::solidPng(8, 8, 0xFF00FFFF);
    std::vector<uint8_t> packed{0, 0, 0, 0, 0, 0, 0, 1};
    const uint32_t size = static_cast<uint32_t>(png.size());
    // Writes the PNG's length into the first four bytes, highest byte first. A length of 300
    // (0x012C) would give 0, 0, 1, 44.
    for (int i = 0; i < 4; ++i)
        packed[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (24 - 8 * i));
    packed.insert(packed.end(), png.begin(), png.end());
    roots().writeResource("vfs/a.bin", packed);
    cc::GlobleConfig::getInstance()->usePackedClipImages = true;
    player->setActionID(0, true, 0);
    player->update(0);
    EXPECT_EQ(sprite(player)->texture(), engine::TextureStore::current().get("vfs/a.bin"));
    // The packed picture is 8 pixels wide, which shows that its content was unpacked and decoded,
    // not just that the path was chosen.
    EXPECT_EQ(sprite(player)->texture()->pixelsWide(), 8);
}

TEST_F(ClipFrame, ThePoolHoldsOneSpritePerPartOfTheLargestFrame) {
    animwriter::ActorDoc doc = onePart(0);
    animwriter::ActorFrame big;
    for (int i = 0; i < 3; ++i)
        big.parts.push_back({});
    doc.frames.push_back(big);
    // The second entry of the same action shows the frame with three parts, so playing on moves
    // from the small frame to the large one.
    doc.actions[0].entries.push_back({});
    doc.actions[0].entries.back().frame = 1;
    engine::Ptr<cc::ClipAniPlayer> player = show(doc);
    // The pool is sized for the largest frame, max(1, 3) = 3, although the frame on show has one
    // part.
    ASSERT_EQ(player->getPartSprites().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(player->getPartSprites()[i]->z(), static_cast<int>(i));
    EXPECT_TRUE(sprite(player, 0)->isVisible());
    EXPECT_FALSE(sprite(player, 1)->isVisible());  // frame 0 has one part: the rest are hidden
    // show() already used one update for entry 0, so this one builds entry 1 and makes the hidden
    // sprites visible.
    player->update(0);
    EXPECT_TRUE(sprite(player, 2)->isVisible());
}

TEST_F(ClipFrame, ThePartHookSeesEveryPartDrawn) {
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    std::vector<std::string> paths;
    // The hook is installed after show() has built the first frame, so only the rebuild below
    // reaches it, once for the single part.
    player->setPartHook([&](const std::string& path, cc::SpriteEx* s, cc::BaseAniPlayer* p) {
        EXPECT_EQ(s, sprite(player));
        EXPECT_EQ(p, player.get());
        paths.push_back(path);
    });
    player->setActionID(0, true, 0);
    player->update(0);
    EXPECT_EQ(paths, (std::vector<std::string>{"vfs/a.png"}));
}

TEST_F(ClipFrame, ChildPlayersOfRegisteredImageTypesAreMadeOnceAndReused) {
    engine::Ptr<cc::ClipAniPlayer> player = show(onePart(0));
    int made = 0, placed = 0, followed = 0;
    // Kind 5 gets three callbacks: one makes the child node, one places it for a part, and one
    // lets it follow the player. Each rebuild below places and follows, but only the first makes a
    // node.
    cc::ClipAniPlayer::registerChildPlayerKind(
        5, {[&](const std::string&, cc::ClipAniPlayer*) -> engine::Node* {
                ++made;
                return engine::Node::create();
            },
            [&](engine::Node*, cc::SpriteEx*, const cc::AnimationData::FramePart&, cc::ClipAniPlayer*) {
                ++placed;
            },
            [&](engine::Node*, cc::ClipAniPlayer*) { ++followed; }});
    // Ties the image to kind 5. Without this type the part would be an ordinary sprite with no
    // child.
    cc::SceneCommonDataManager::getInstance()->setImageType("vfs/a.png", 5);
    for (int i = 0; i < 2; ++i) {
        player->setActionID(0, true, 0);
        player->update(0);
    }
    // The registry is static and the callbacks hold references to this test's local counters, so
    // the kind is removed before they go out of scope.
    cc::ClipAniPlayer::unregisterChildPlayerKind(5);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(followed, 2);
    EXPECT_EQ(player->childCount(), 2u);  // the pool sprite and the child player
}

TEST_F(ClipFrame, KeyFrameQueriesUseTheCurrentEntry) {
    animwriter::ActorDoc doc = anitest::clip({1, 1});
    doc.actions[0].entries[1].base[2] = 6;
    doc.actions[0].entries[1].customs.push_back({3, 0});
    // A zone is its id followed by its rectangle: id 1 with (2, 3, 4, 5), the value read back
    // below.
    doc.actions[0].entries[1].zones.push_back({1, 2, 3, 4, 5});
    scene({"keys"});
    actor("keys", doc);
    engine::Ptr<cc::ClipAniPlayer> player = updateDriven(cc::APS_LOOP, cc::APT_FORWARD);
    // Nothing has been updated yet, so the queries read entry 0, which carries no key-frame data.
    EXPECT_FALSE(player->isKeyFrameDataNeedToDeal());
    EXPECT_EQ(player->getKeyFrameCustomZoneData(1), cc::AnimationData::kNoZone);
    // The update builds entry 0 and then moves the clock on, so the queries that follow already
    // read entry 1.
    player->update(0);  // entry 1
    EXPECT_TRUE(player->isKeyFrameDataNeedToDeal());
    EXPECT_EQ(player->getKeyFrameBaseData(cc::AnimationData::KFBT_2), 6);
    EXPECT_TRUE(player->isKeyFrameCustomDataExist(3));
    EXPECT_EQ(player->getKeyFrameCustomZoneData(1), engine::Rect(2, 3, 4, 5));
    // Custom id 3 holds the value 0, so the value alone does not tell that it is present; the
    // existence query above does.
    EXPECT_EQ(player->getKeyFrameCustomData(0, 1, 3), 0);
    // Action -1 has no entries, so there is no key-frame data left to report.
    player->setActionID(-1, true, 0);
    EXPECT_FALSE(player->isKeyFrameDataNeedToDeal());
}

}  // namespace

namespace {

TEST_F(ClipFrame, ACustomShaderGivesEachPartItsOwnStateAndTakesUniforms) {
    animwriter::ActorDoc doc = onePart(0);
    // A copy of the first part: two sprites with the same image, whose shader states must still be
    // separate objects.
    doc.frames[0].parts.push_back(doc.frames[0].parts[0]);
    engine::Ptr<cc::ClipAniPlayer> player = show(doc);
    player->setUseCustomFSHShader("shader/none.fsh");  // no such file: the default program stays
    EXPECT_EQ(sprite(player, 0)->shaderState(), nullptr);

    roots().writeResource("shader/tint.fsh", std::string("void main() {}"));
    player->setUseCustomFSHShader("shader/tint.fsh");
    engine::ShaderState* first = sprite(player, 0)->shaderState();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(sprite(player, 1)->shaderState(), nullptr);
    EXPECT_NE(sprite(player, 1)->shaderState(), first);
    EXPECT_TRUE(player->isCascadeOpacityEnabled());

    // Uniforms are set once on the player and passed on to the state of each part's sprite.
    player->setUniformFloat("u_amount", 0.5f);
    player->setUniformVec2("u_offset", {1, 2});
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sprite(player, i)->shaderState()->get<float>("u_amount"), 0.5f);
        EXPECT_EQ(sprite(player, i)->shaderState()->get<engine::Vec2>("u_offset"), engine::Vec2(1, 2));
    }
    player->setActionID(0, true, 0);
    player->update(0);  // parts are textured without resetting the program
    EXPECT_EQ(sprite(player, 0)->shaderState(), first);

    engine::Ptr<engine::ShaderState> shared(
        engine::ShaderState::create(engine::Shader::builtin("grayScale")));
    // Unlike a custom shader file, a state handed in here is not copied for each part: the sprite
    // holds this very object.
    player->setGLProgramState(shared);
    EXPECT_EQ(sprite(player, 1)->shaderState(), shared.get());
}

}  // namespace
