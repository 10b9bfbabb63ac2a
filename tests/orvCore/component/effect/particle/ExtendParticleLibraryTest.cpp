// Reading "ParticleEx/particle.bin": every table, the version gates, duplicate keys, the packed words
// of atlases and zones, damaged files, and the lookups and editor maintenance of the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"

namespace {

using cc::ExtendParticleData;

// Describes an effect library that uses its tables together; the tests write it out as bytes, read
// those with the library and compare what arrives. Other tests build the writer's structures
// directly, or change single bytes, to reach values and damage this text does not hold. The
// library is one shared instance, so tests that read several files destroy it between reads. Paths
// are written here with slashes, but the library stores and looks them up with backslashes. The
// numbers are mostly distinct, so a field read from the wrong place shows up as a wrong value.
constexpr const char* kFull = R"(
version 106
label "all tables"
atlas fx images/fx.png
  frame dot 0 0 16 16
  frame strip 0 16 16 16 16 16 16 16
group boom at 10 -5.5 z 2 path wobble extra ignored
  layer main at 1 2 z 3 path sway
    emitter sparks at 0 4 z 1 path drift
      emitter trail z -1
        emitter dust
    emitter glow
  layer back
record boom/main/sparks
  texture images/dot.png
  atlas fx
  death boom
  zone heart
  dynamic strip
  path drift
  rotation-is-dir 1
  loop-forever 0
  mode radius
  position grouped
  total 12
  duration 0.25
  loops 3
  zone-type custom
  edge 1
  auto-remove 1
  separate-xy 1
  blend 770 1
  emit-by-rate 0
  color-mode alpha
  one-color 1
  one-size 1
  keep-size 1
  even-spread 1
  inherit-direction 1
  inherit-speed 1
  inherit-color 1
  tl life 0 0.5 50 1.25 100 2
  event system 1 50 boom 7 0.5 "s"
  event particle 0 100 "" 0 0 sounds/pop.mp3
zone heart 8 9
  points 8 0 65535 1
clip strip images/strip.png 4 2
dynamic strip strip once 1
  frames 0 2 3 0
path wobble
  start 1 2 3 range 4 5 6
  loop-forever 1
  repeat 2
  ease 19
  regenerate 1
  step bezier 0.5 range 0.1 ease 21
    end 20 0 0 range 1 1 0
    control1 5 10 0
    control2 15 10 0
    rotate rel 28 0 0 90 range 0 0 10
    scale abs 7 2 2 1
    skew abs 3 5 0 range 1 0
    event 1 boom -2 0.25 text
)";

class LibraryFileTest : public effects::EffectsTest {
protected:
    // The full description written at another version.
    std::vector<uint8_t> fullAt(int version) {
        // The text itself says version 106; the parsed copy gets the wanted version before
        // writing. Writer and reader must agree on what that version contains, or the read would
        // lose its place.
        particlewriter::Library lib;
        std::string error;
        EXPECT_TRUE(particlewriter::parseLibrary(kFull, lib, error)) << error;
        lib.version = version;
        return particlewriter::writeLibrary(lib);
    }
};

TEST_F(LibraryFileTest, AVersion106FileFillsEveryTable) {
    ASSERT_TRUE(load(kFull));
    EXPECT_EQ(library()->getVersion(), 106);
    EXPECT_EQ(library()->getLabel(), "all tables");

    const cc::ParticleGroupEditorData* group = library()->getParticleGroupEditorData("boom");
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->position.x, 10);
    EXPECT_FLOAT_EQ(group->position.y, -5.5f);
    EXPECT_EQ(group->zOrder, 2);
    EXPECT_EQ(group->pathName, "wobble");
    ASSERT_EQ(group->layers.size(), 2u);
    EXPECT_EQ(group->layers.begin()->first, "back");  // name order
    const cc::ParticleLayerEditorData& main = group->layers.at("main");
    // In the C++ literal "\\" is one backslash, so the stored path is boom, backslash, main.
    EXPECT_EQ(main.namePath, "boom\\main");
    EXPECT_EQ(main.pathName, "sway");
    EXPECT_EQ(main.zOrder, 3);
    // An emitter is looked up by group, layer and then one name for each nesting level.
    const cc::ParticleEmitterEditorData* dust =
        library()->getParticleEmitterEditorData({"boom", "main", "sparks", "trail", "dust"});
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->namePath, "boom\\main\\sparks\\trail\\dust");
    EXPECT_EQ(library()->getParticleEmitterEditorData({"boom", "main", "sparks", "trail"})->zOrder, -1);
    EXPECT_EQ(library()->getParticleEmitterEditorData({"boom", "main", "sparks"})->pathName, "drift");
    // Two names reach only a layer, and a layer is not an emitter, so the answer is null.
    EXPECT_EQ(library()->getParticleEmitterEditorData({"boom", "main"}), nullptr);
    EXPECT_EQ(library()->getParticleEmitterEditorData({"boom", "main", "none"}), nullptr);

    const ExtendParticleData* r = library()->getParticleDataByNamePath("boom\\main\\sparks");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "sparks");
    EXPECT_EQ(r->textureFile, "images/dot.png");
    EXPECT_EQ(r->packedAtlasName, "fx");
    EXPECT_EQ(r->deathGroupName, "boom");
    EXPECT_EQ(r->customZoneName, "heart");
    EXPECT_EQ(r->dynamicTextureName, "strip");
    EXPECT_EQ(r->pathName, "drift");
    EXPECT_TRUE(r->rotationIsDir && r->emitOnZoneEdge && r->autoRemoveOnFinish && r->separateSizeXY);
    // These two are written as 0 in the text, against the row of flags set to 1 around them.
    EXPECT_FALSE(r->loopForever || r->emitByRate);
    EXPECT_TRUE(r->oneStartColorPerBurst && r->oneStartSizePerBurst && r->keepStartSize &&
                r->evenAngleSpread);
    EXPECT_TRUE(r->childInheritDirection && r->childInheritSpeed && r->childInheritColor);
    // The words of the description become small numbers: radius is 1, while grouped, custom and
    // alpha are each 2 in their own field.
    EXPECT_EQ(r->emitterMode, 1);
    EXPECT_EQ(r->positionType, 2);
    EXPECT_EQ(r->emitZoneType, 2);
    EXPECT_EQ(r->colorMode, 2);
    EXPECT_EQ(r->totalParticles, 12);
    EXPECT_FLOAT_EQ(r->duration, 0.25f);
    EXPECT_EQ(r->loopCount, 3);
    EXPECT_EQ(r->blendSrc, 770);
    EXPECT_EQ(r->blendDst, 1);
    const ExtendParticleData::TimeLine* life = r->getTimeLineByType(ExtendParticleData::TL_LIFE);
    ASSERT_NE(life, nullptr);
    ASSERT_EQ(life->points.size(), 3u);
    // The six numbers of the line are pairs of percent and value: 0 0.5, then 50 1.25, then 100 2.
    // Index 1 is the middle pair.
    EXPECT_FLOAT_EQ(life->points[1].percent, 50);
    EXPECT_FLOAT_EQ(life->points[1].value, 1.25f);
    // A timeline the record does not contain is answered with null, so callers have to check
    // before reading points.
    EXPECT_EQ(r->getTimeLineByType(ExtendParticleData::TL_SPEED), nullptr);
    ASSERT_EQ(r->systemEvents.size(), 1u);
    // The event type is kept as a float, although handlers are registered under an int.
    EXPECT_EQ(r->systemEvents[0].type, 1.0f);
    EXPECT_FLOAT_EQ(r->systemEvents[0].percent, 50);
    EXPECT_EQ(r->systemEvents[0].name, "boom");
    EXPECT_EQ(r->systemEvents[0].intValue, 7);
    EXPECT_FLOAT_EQ(r->systemEvents[0].floatValue, 0.5f);
    EXPECT_EQ(r->systemEvents[0].stringValue, "s");
    ASSERT_EQ(r->particleEvents.size(), 1u);
    EXPECT_EQ(r->particleEvents[0].stringValue, "sounds/pop.mp3");

    const cc::ParticleCustomCreateZoneData* zone = library()->getCustomZoneData("heart");
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->anchorX, 8);
    EXPECT_FLOAT_EQ(zone->anchorY, 9);
    ASSERT_EQ(zone->points.size(), 2u);
    // The four numbers of the zone are two points, (8, 0) and (65535, 1), each stored as one
    // packed word. The x of 65535 shows that the halves are taken as unsigned.
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointX(zone->points[1]), 65535);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointY(zone->points[1]), 1);
    const cc::ParticleClipTextureData* clip = library()->getClipTextureData("strip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->textureFile, "images/strip.png");
    // Checks both numbers at once: 4 columns and 2 rows give 42, and swapping them would give 24.
    EXPECT_EQ(clip->columns * 10 + clip->rows, 42);
    const cc::ParticleDynamicTextrueData* dynamic = library()->getDynamicTextureData("strip");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->playMode, 1);
    EXPECT_TRUE(dynamic->randomStart);
    // The list 0 2 3 0 is read in pairs of frame index and hold: frame 0 with 2, then frame 3 with
    // 0.
    ASSERT_EQ(dynamic->frames.size(), 2u);
    EXPECT_EQ(dynamic->frames[1].frameIndex, 3);
    EXPECT_EQ(dynamic->frames[1].hold, 0);

    const cc::PathData* path = library()->getPathData("wobble");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->startOffset, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(path->startOffsetRange, (engine::Vec3{4, 5, 6}));
    EXPECT_TRUE(path->loopForever && path->regenerate);
    EXPECT_EQ(path->repeatCount, 2);
    EXPECT_EQ(path->easeType, 19);
    ASSERT_EQ(path->points.size(), 1u);
    const cc::PathPointData& step = path->points[0];
    // A bezier step is move type 1; the ranges that follow are stored beside the base values, not
    // added to them.
    EXPECT_EQ(step.moveType, 1);
    EXPECT_FLOAT_EQ(step.durationRange, 0.1f);
    EXPECT_EQ(step.moveEase, 21);
    EXPECT_EQ(step.endPositionRange, (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(step.control2, (engine::Vec3{15, 10, 0}));
    EXPECT_TRUE(step.rotateRelative && step.rotateEnabled);
    // In the rotate line the number after "rel" is the ease, 28, and the vector starts after it;
    // the scale and skew lines are built alike.
    EXPECT_EQ(step.rotateEase, 28);
    EXPECT_EQ(step.rotationRange, (engine::Vec3{0, 0, 10}));
    EXPECT_TRUE(step.scaleEnabled && !step.scaleRelative);
    EXPECT_EQ(step.scale, (engine::Vec3{2, 2, 1}));
    EXPECT_TRUE(step.skewEnabled && !step.skewRelative);
    // Skew has two components, so "3 5 0 range 1 0" is ease 3, skew (5, 0) and range (1, 0).
    EXPECT_EQ(step.skewRange, (engine::Vec2{1, 0}));
    ASSERT_EQ(step.events.size(), 1u);
    EXPECT_EQ(step.events[0].intValue, -2);  // little-endian in the file
    // Events of a path step have no percent in the description, unlike those of a record, and it
    // stays 0.
    EXPECT_EQ(step.events[0].percent, 0);
    EXPECT_EQ(step.events[0].stringValue, "text");

    ASSERT_TRUE(library()->isPackedDataExist("fx"));
    const cc::PackedInfo* atlas = library()->getPackedData("fx");
    // Eight numbers after the name make two rectangles of x, y, width and height; the second one
    // begins at x 16.
    ASSERT_EQ(atlas->frames.at("strip").size(), 2u);
    EXPECT_EQ(atlas->frames.at("strip")[1].x, 16);
    EXPECT_EQ(atlas->imageFile, "images/fx.png");
    EXPECT_EQ(library()->getPackedData("none"), nullptr);
}

TEST_F(LibraryFileTest, VersionGatesDecideWhatAFileHolds) {
    struct Gate {
        int version;
        bool zones, dynamic, paths, regenerate, label, sevenFlags, atlas;
    };
    // A version keeps what earlier ones had: once a column turns true it stays true further down.
    // Version 105 brings two columns at once, the label and the seven flags.
    const Gate gates[] = {
        {100, false, false, false, false, false, false, false},
        {101, true, false, false, false, false, false, false},
        {102, true, true, false, false, false, false, false},
        {103, true, true, true, false, false, false, false},
        {104, true, true, true, true, false, false, false},
        {105, true, true, true, true, true, true, false},
        {106, true, true, true, true, true, true, true},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.version);
        // A fresh library per version, so an entry from an earlier round cannot answer for a part
        // this file lacks.
        cc::ExtendParticleDataManager::destroyInstance();
        ASSERT_TRUE(loadBytes(fullAt(g.version)));
        const ExtendParticleData* r = library()->getParticleDataByNamePath("boom\\main\\sparks");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(library()->getCustomZoneData("heart") != nullptr, g.zones);
        EXPECT_EQ(r->customZoneName.empty(), !g.zones);
        // The color mode arrives together with the zones; without it the record keeps 0 instead of
        // the 2 for alpha.
        EXPECT_EQ(r->colorMode, g.zones ? 2 : 0);
        EXPECT_EQ(library()->getDynamicTextureData("strip") != nullptr, g.dynamic);
        EXPECT_EQ(library()->getClipTextureData("strip") != nullptr, g.dynamic);
        EXPECT_EQ(r->systemEvents.size(), g.dynamic ? 1u : 0u);
        EXPECT_EQ(r->dynamicTextureName.empty(), !g.dynamic);
        EXPECT_EQ(library()->getPathData("wobble") != nullptr, g.paths);
        EXPECT_EQ(library()->getParticleGroupEditorData("boom")->pathName.empty(), !g.paths);
        // Looked at only where paths exist, since the lookup gives null for version 100 to 102.
        // Version 103 has the path but not yet this flag.
        if (g.paths) EXPECT_EQ(library()->getPathData("wobble")->regenerate, g.regenerate);
        EXPECT_EQ(library()->getLabel().empty(), !g.label);
        // Two of the seven flags stand for the group; both are 1 in the description, so false here
        // means they were not read.
        EXPECT_EQ(r->evenAngleSpread && r->childInheritColor, g.sevenFlags);
        EXPECT_EQ(library()->isPackedDataExist("fx"), g.atlas);
        EXPECT_EQ(r->packedAtlasName.empty(), !g.atlas);
        // The fields every version has.
        EXPECT_EQ(r->totalParticles, 12);
        // Reading the timeline correctly after the gated fields shows that skipping those left the
        // read in step.
        EXPECT_EQ(r->getTimeLineByType(ExtendParticleData::TL_LIFE)->points.size(), 3u);
    }
}

TEST_F(LibraryFileTest, TheFirstOfTwoEqualKeysIsKept) {
    ASSERT_TRUE(load(R"(
group a at 1 0
  layer l
group a at 2 0
record a/l/e
  total 5
  const life 1
record a/l/e
  total 6
)"));
    // The second group would give x 2 and the second record a total of 6; the duplicates are read
    // past without replacing anything or failing the load.
    EXPECT_FLOAT_EQ(library()->getParticleGroupEditorData("a")->position.x, 1);
    EXPECT_EQ(library()->getParticleDataByNamePath("a\\l\\e")->totalParticles, 5);

    // Two timelines of one type in a record: the first holds.
    particlewriter::Library lib;
    std::string error;
    ASSERT_TRUE(particlewriter::parseLibrary("record x/y/z\n", lib, error));
    // Both timelines have type 1 and are flat, 3 throughout the first and 9 throughout the second,
    // so a sample at any time tells which one was kept.
    lib.records[0].timeLines = {{1, 0, 0, {{0, 3}, {100, 3}}}, {1, 0, 0, {{0, 9}, {100, 9}}}};
    ASSERT_TRUE(loadBytes(particlewriter::writeLibrary(lib)));
    ExtendParticleData::TimeLineChecker life{
        -1, library()->getParticleDataByNamePath("x\\y\\z")->getTimeLineByType(1)};
    EXPECT_FLOAT_EQ(life.getTimeLineValue(0, 1), 3);
}

TEST_F(LibraryFileTest, AtlasRectangleWordsCarryTheirSign) {
    particlewriter::Library lib;
    // The four words test both ends: read as unsigned 16-bit values -1 would become 65535, and
    // read as signed ones 65535 would become -1. Only a wider signed field holds both.
    lib.atlases.push_back({"a", "a.png", {{"k", {{-1, 16, -2, 65535}}}}});
    ASSERT_TRUE(loadBytes(particlewriter::writeLibrary(lib)));
    const cc::PackedInfo::FrameRect r = library()->getPackedData("a")->frames.at("k").at(0);
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.y, 16);
    EXPECT_EQ(r.width, -2);
    EXPECT_EQ(r.height, 65535);
}

TEST_F(LibraryFileTest, AZoneTakesFourBytesAPointWhateverTheirValues) {
    particlewriter::Library lib;
    lib.zones.push_back({"z", -3, 4, {0xFFFFFFFFu, 0x00010002u, 0x80000000u}});
    // This entry follows the zone in the file. Were a point to take more or fewer than four bytes,
    // its name and numbers would be read from the wrong place.
    lib.clips.push_back({"after", "after.png", 3, 5});
    ASSERT_TRUE(loadBytes(particlewriter::writeLibrary(lib)));
    const auto* zone = library()->getCustomZoneData("z");
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->anchorX, -3);
    ASSERT_EQ(zone->points.size(), 3u);
    // The x is the upper half of the word and the y the lower: 0x00010002 is (1, 2), and
    // 0x80000000 has x 32768 rather than a negative number.
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointX(zone->points[0]), 65535);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointY(zone->points[1]), 2);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointX(zone->points[2]), 32768);
    // The section after the zone is read from the right place.
    ASSERT_NE(library()->getClipTextureData("after"), nullptr);
    EXPECT_EQ(library()->getClipTextureData("after")->rows, 5);
}

TEST_F(LibraryFileTest, ADamagedFileKeepsOnlyWholeEntries) {
    const std::vector<uint8_t> full = fullAt(106);
    ASSERT_TRUE(loadBytes(full));
    // The group count of an undamaged read, for comparison with the damaged ones below.
    const size_t groups = library()->getGroups().size();
    // Tries each length from nothing to one byte short, so the end falls inside the different
    // tables in turn.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        cc::ExtendParticleDataManager::destroyInstance();
        const std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<long>(cut));
        EXPECT_FALSE(loadBytes(part)) << cut;
        // A group is there whole or not at all; so is a record, and a path with all its steps.
        if (const auto* g = library()->getParticleGroupEditorData("boom")) {
            // An early cut may leave no group at all, which is fine; one that is present must have
            // both layers and its deepest emitter.
            EXPECT_EQ(g->layers.size(), 2u);
            EXPECT_NE(library()->getParticleEmitterEditorData({"boom", "main", "sparks", "trail", "dust"}),
                      nullptr);
        }
        if (const auto* r = library()->getParticleDataByNamePath("boom\\main\\sparks")) {
            EXPECT_EQ(r->getTimeLineByType(ExtendParticleData::TL_LIFE)->points.size(), 3u);
            // Records come after the groups in the file, so a record that was read implies that
            // the group table before it is complete.
            EXPECT_EQ(library()->getGroups().size(), groups);
        }
        // The event is the last part of the path's only step, so finding it shows that the step
        // was read through before the path was stored.
        if (const auto* p = library()->getPathData("wobble")) EXPECT_EQ(p->points.at(0).events.size(), 1u);
        // The default handlers are there whatever the damage.
        EXPECT_NE(library()->getEventHandler(cc::ExtendParticleDataManager::kEventSpawnGroup), nullptr);
    }
}

TEST_F(LibraryFileTest, NegativeCountsMissingFilesAndHostileZoneCounts) {
    // Version 100, then group and record counts of -1: nothing, read to the end.
    EXPECT_TRUE(loadBytes({0x00, 0x64, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The ten bytes are a two-byte version, 0x0064 for 100, and two four-byte counts. Nothing
    // follows, so taking -1 as a large unsigned count would run past the end.
    EXPECT_TRUE(library()->getGroups().empty());
    EXPECT_TRUE(library()->getRecords().empty());

    EXPECT_FALSE(library()->initWithFile("ParticleEx/none.bin"));
    // A group the library does not know gives null instead of an empty group.
    EXPECT_EQ(library()->createParticleGroupByName("boom"), nullptr);

    // A zone claiming two billion points in a short file ends the read without taking them.
    particlewriter::Library lib;
    // Version 101 has zones but none of the later tables, so the zone's points are the last bytes
    // of the file.
    lib.version = 101;
    lib.zones.push_back({"z", 0, 0, {1, 2}});
    std::vector<uint8_t> bytes = particlewriter::writeLibrary(lib);
    // Counts back from the end: two points of four bytes each, then the four bytes of the count.
    // The result is the position of the count's first byte.
    const size_t count = bytes.size() - 8 - 4;  // the point count sits before the two points
    // The high byte comes first, so the count of 2 turns into 0x7F000002, which is still positive
    // and therefore is not treated as an empty list.
    bytes[count] = 0x7F;
    EXPECT_FALSE(loadBytes(bytes));
    // The two points that really are in the file do not make a zone: an entry that cannot be
    // completed is not stored.
    EXPECT_EQ(library()->getCustomZoneData("z"), nullptr);
}

TEST_F(LibraryFileTest, EmittersNestSixteenDeepAtMost) {
    // Sixteen is the deepest nesting still accepted and seventeen the first one refused.
    for (int depth : {16, 17}) {
        cc::ExtendParticleDataManager::destroyInstance();
        // Built from the inside out: this is the innermost emitter, and the loop wraps one parent
        // around it per level until e1 is outermost.
        particlewriter::Emitter emitter{"e" + std::to_string(depth)};
        for (int level = depth - 1; level > 0; --level) {
            particlewriter::Emitter parent{"e" + std::to_string(level)};
            // The child is copied into the parent before the variable is overwritten; the other
            // way round the chain built so far would be lost.
            parent.children.push_back(emitter);
            emitter = parent;
        }
        particlewriter::Library lib;
        lib.version = 100;
        lib.groups.push_back({"deep", "", 0, 0, 0, "", {{"l", "", 0, 0, 0, "", {emitter}}}});
        const bool whole = loadBytes(particlewriter::writeLibrary(lib));
        EXPECT_EQ(whole, depth == 16);
        // A chain that is too deep costs the whole group, not only the emitters below the limit.
        EXPECT_EQ(library()->hasParticleGroup("deep"), depth == 16) << depth;
    }
}

TEST_F(LibraryFileTest, ReadingInstallsTheTwoHandlersOnlyWhereNoneIs) {
    int mine = 0;
    // Taken before the load, so the read finds type 0 occupied and must leave it alone; type 1 is
    // still free and gets the default handler.
    library()->setEventHandler(0, [&](int, const std::string&, int, float, const std::string&, engine::Node*,
                                      engine::Node*, float, float) { ++mine; });
    // Both editor settings are moved away from their resting values, so the checks below show that
    // the read puts them back.
    velmrt::ParticleSystemExtend::ParticleDebugShowOpacity = 50;
    library()->setEditorDisplay(true);
    load("version 106\n");
    EXPECT_EQ(velmrt::ParticleSystemExtend::ParticleDebugShowOpacity, 0);
    EXPECT_FALSE(library()->isEditorDisplay());
    // An event as constructed has type 0 and therefore reaches the handler set above.
    library()->fireEvent(cc::EventData{}, nullptr, nullptr, {});
    EXPECT_EQ(mine, 1);
    // A type beyond the int range (the largest 32-bit type read as a float) reaches no handler.
    cc::EventData huge;
    // This is 2 to the power of 31, one more than the largest 32-bit int. C++ leaves such a
    // conversion undefined, so the range has to be checked before the cast.
    huge.type = 2147483648.0f;
    library()->fireEvent(huge, nullptr, nullptr, {});
    huge.type = -0.5f;  // truncates to 0
    library()->fireEvent(huge, nullptr, nullptr, {});
    // Of the three events the first and the last arrived; a count of 3 would mean that the huge
    // type had been passed on too.
    EXPECT_EQ(mine, 2);
    EXPECT_NE(library()->getEventHandler(1), nullptr);
    // Reading installs handlers for types 0 and 1 only, and other types stay without one.
    EXPECT_EQ(library()->getEventHandler(2), nullptr);
}

TEST_F(LibraryFileTest, EditorMaintenanceErasesByNamePath) {
    ASSERT_TRUE(load(kFull));
    // The number of names in the path decides what goes: five names reach a nested emitter, three
    // one directly in a layer, two a layer and one a whole group.
    library()->DeleteParticleEditorDataByPath("boom\\main\\sparks\\trail\\dust");
    EXPECT_EQ(library()->getParticleEmitterEditorData({"boom", "main", "sparks", "trail", "dust"}), nullptr);
    // Only the named emitter is erased, and its parent stays.
    EXPECT_NE(library()->getParticleEmitterEditorData({"boom", "main", "sparks", "trail"}), nullptr);
    library()->DeleteParticleEditorDataByPath("boom\\main\\glow");
    // The layer had sparks and glow, so one emitter is left.
    EXPECT_EQ(library()->getParticleGroupEditorData("boom")->layers.at("main").emitters.size(), 1u);
    library()->DeleteParticleEditorDataByPath("boom\\back");
    EXPECT_EQ(library()->getParticleGroupEditorData("boom")->layers.size(), 1u);
    // A path into a group that does not exist is accepted and changes nothing.
    library()->DeleteParticleEditorDataByPath("none\\main");
    library()->DeleteParticleEditorDataByPath("boom");
    EXPECT_FALSE(library()->hasParticleGroup("boom"));
    // Particle records are kept apart from the group tree and have their own delete call, with the
    // same kind of path.
    library()->DeleteExtendParticleDataByPath("boom\\main\\sparks");
    EXPECT_EQ(library()->getParticleDataByNamePath("boom\\main\\sparks"), nullptr);

    library()->initTestData();
    // The group has to be on the stage for the frames below to drive it.
    cc::ParticleGroup* sample = show("sample");
    ASSERT_NE(sample, nullptr);
    // Particles appear as time passes, so a few frames have to run before the count can be above
    // zero.
    frames().steps(10);
    EXPECT_GT(systemOf(sample, "layer", "emitter")->getParticleCount(), 0);
}

}  // namespace
