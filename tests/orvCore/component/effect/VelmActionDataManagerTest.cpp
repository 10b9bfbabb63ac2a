// Reading "gameaction.bin": type descriptions, records, the value pools with their shared indexes,
// the initial state, and the bounds of a damaged or hostile file.
#include "orvCore/component/effect/VelmActionDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionwriter/ActionWriter.h"
#include "editorwriter/ByteWriter.h"
#include "engine/core/node.h"
#include "orvCore/component/base/InputStream.h"
#include "testing/harness.h"

namespace {

using cc::VelmActionDataManager;

// Builds small action files in memory, from readable text or value by value, reads them back
// through the action manager and checks what it then holds. The manager is one shared instance, so
// it is destroyed around a test and also between two reads inside one. Nodes hold indexes into
// value pools rather than the values, so many checks compare indexes first and look the values up
// afterwards. A read that fails still leaves the records finished before the failure, and some
// tests count exactly those.
class ActionFileTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VelmActionDataManager::destroyInstance();
    }
    void TearDown() override {
        // The manager goes while the engine is still up, the reverse of the order in SetUp.
        VelmActionDataManager::destroyInstance();
        EngineTest::TearDown();
    }

    VelmActionDataManager* m() { return VelmActionDataManager::getInstance(); }

    // Answers whether the bytes were read to their end. False does not mean an empty manager:
    // records completed earlier stay readable.
    bool load(const std::vector<uint8_t>& bytes) {
        cc::InputStream stream(bytes.data(), bytes.size());
        return m()->initWithStream(stream);
    }
    // A text the writer rejects shows up as an error message of its own, apart from a failed read.
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    bool loadText(const std::string& text) {
        std::string error;
        const auto bytes = actionwriter::gameActionsFromText(text, &error);
        EXPECT_EQ(error, "");
        return load(bytes);
    }
    // The id must belong to a loaded record, since getActionRecord answers null for others and the
    // result is dereferenced here.
    const cc::ActionData& root(int id) { return m()->getActionRecord(id)->root; }
};

TEST_F(ActionFileTest, EqualValuesShareOnePoolIndexAcrossKinds) {
    ASSERT_TRUE(loadText(R"(
type ints int short
type vecs ivec2 vec2
type misc float text vec3
action 0
  ints 7 7
action 1
  vecs 100,200 100,200
action 2
  misc 0.5 "sounds/a.mp3" 1,2,3
    misc 0.5 "sounds/a.mp3" 1,2,3
    ints 8 -1
)"));
    // Codes 1 and 2 share the integer pool; codes 4 and 5 ((10000, 20000) / 100) the 2D pool.
    EXPECT_EQ(root(0).params, (std::vector<int>{0, 0}));
    EXPECT_EQ(root(1).params, (std::vector<int>{0, 0}));
    EXPECT_EQ(m()->getVec2DataByFindIndex(0).x, 100.0f);
    EXPECT_EQ(m()->getVec2DataByFindIndex(0).y, 200.0f);
    // Texts, floats and 3D vectors used twice are stored once; new values take the next index.
    EXPECT_EQ(root(2).params, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(root(2).children[0].params, (std::vector<int>{0, 0, 0}));
    // The integer pool already holds 7 at index 0 from action 0, so 8 and -1 become entries 1 and
    // 2.
    EXPECT_EQ(root(2).children[1].params, (std::vector<int>{1, 2}));
    EXPECT_EQ(m()->getStringDataByFindIndex(0), "sounds/a.mp3");
    EXPECT_FLOAT_EQ(m()->getFloatDataByFindIndex(0), 0.5f);
    EXPECT_EQ(m()->getVec3DataByFindIndex(0).z, 3.0f);
    EXPECT_EQ(m()->getIntDataByFindIndex(2), -1);
    EXPECT_EQ(m()->getIntPoolSize(), 3u);
    EXPECT_EQ(m()->getStringPoolSize(), 1u);
}

TEST_F(ActionFileTest, IndexesOutsideThePoolsReadAsDefaults) {
    ASSERT_TRUE(loadText("type t int\naction 0\n  t 5\n"));
    // One integer was loaded, so index 1 is the first one past the end. The float, text and 2D
    // pools are empty here, which makes even index 0 out of range for them.
    EXPECT_EQ(m()->getIntDataByFindIndex(1), 0);
    EXPECT_EQ(m()->getIntDataByFindIndex(-1), 0);
    EXPECT_EQ(m()->getFloatDataByFindIndex(0), 0.0f);
    EXPECT_EQ(m()->getStringDataByFindIndex(0), "");
    EXPECT_EQ(m()->getVec2DataByFindIndex(3).x, 0.0f);
}

TEST_F(ActionFileTest, RecordsKeepTheirInitialStateAndTreeFlags) {
    actionwriter::ActionDoc doc;
    // The lambda is called on the spot; it keeps the error string local while doc is filled by
    // reference.
    ASSERT_TRUE([&] {
        std::string error;
        return actionwriter::parseGameActions(R"(
types standard
action 0
  init offset 10 -5 scale 0.8 1.5 rotation 0 0 45 color 0x80112233
  fadeIn 0.2
action 1
  init flag 2
  fadeIn 0.2
action 2
)",
                                              doc, error);
    }());
    ASSERT_TRUE(load(actionwriter::writeGameActions(doc)));
    ASSERT_EQ(m()->getActionCount(), 3);
    EXPECT_EQ(m()->getActionTypes().size(), 62u);

    const cc::ControlActionData* a = m()->getActionRecord(0);
    EXPECT_TRUE(a->hasInitData);
    EXPECT_EQ(a->offset.x, 10.0f);
    EXPECT_EQ(a->offset.y, -5.0f);
    EXPECT_FLOAT_EQ(a->scale.x, 0.8f);
    EXPECT_FLOAT_EQ(a->scale.y, 1.5f);
    EXPECT_EQ(a->rotation.z, 45.0f);
    // The color word is alpha, red, green, blue from the high byte down: 0x80112233 gives alpha
    // 0x80 and red 0x11.
    EXPECT_EQ(a->color.r, 0x11);
    EXPECT_EQ(a->color.g, 0x22);
    EXPECT_EQ(a->color.b, 0x33);
    EXPECT_EQ(a->color.a, 0x80);
    EXPECT_TRUE(a->root.hasTree);
    EXPECT_EQ(a->root.typeId, 16);

    // A flag byte of 2 means no initial state, and no fields were read for it.
    const cc::ControlActionData* b = m()->getActionRecord(1);
    EXPECT_FALSE(b->hasInitData);
    // Scale 1 and alpha 255 are the values a record has when none were read, so using it unset
    // changes nothing visible.
    EXPECT_EQ(b->scale.x, 1.0f);
    EXPECT_EQ(b->color.a, 255);
    EXPECT_EQ(b->root.typeId, 16);

    const cc::ControlActionData* c = m()->getActionRecord(2);
    // Action 2 has no step at all, which reads as a root without a tree and type -1, not as a
    // missing record.
    EXPECT_FALSE(c->root.hasTree);
    EXPECT_EQ(c->root.typeId, -1);
    EXPECT_EQ(m()->getActionRecord(3), nullptr);
    EXPECT_EQ(m()->getActionRecord(-1), nullptr);
}

TEST_F(ActionFileTest, NegativeNodesAndExtraParametersTakeNoBytes) {
    ASSERT_TRUE(loadText(R"(
type pair int int
type one text
action 0
  pair 4 5
    none
    one "x" - -
    pair 6
action 1
  one "y"
)"));
    const cc::ActionData& r = root(0);
    ASSERT_EQ(r.children.size(), 3u);
    EXPECT_EQ(r.children[0].typeId, -1);
    EXPECT_TRUE(r.children[0].params.empty());
    // The slots beyond the description's elements hold index 0.
    EXPECT_EQ(r.children[1].params, (std::vector<int>{0, 0, 0}));
    // A node may also give fewer values than its type has elements: "pair 6" holds one index. It
    // is 2 because 4 and 5 took the first two places.
    EXPECT_EQ(r.children[2].params, (std::vector<int>{2}));
    // The read stayed in step: the next record is intact.
    EXPECT_EQ(m()->getStringDataByFindIndex(root(1).params[0]), "y");
}

TEST_F(ActionFileTest, ADamagedFileKeepsTheRecordsCompletedBeforeTheDamage) {
    const auto bytes = actionwriter::gameActionsFromText(R"(
types standard
action 0
  fadeIn 0.2
action 1
  sequence
    fadeOut 0.1
    sound "sounds/a.mp3" 1
)");
    // Cuts the file at each length short of the whole. A new manager per round keeps an earlier,
    // longer read from being counted.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        VelmActionDataManager::destroyInstance();
        const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(load(head)) << cut;
        // The last record loses at least one byte at any cut, so at most the first can be
        // complete.
        EXPECT_LE(m()->getActionCount(), 1) << cut;
    }
    VelmActionDataManager::destroyInstance();
    EXPECT_TRUE(load(bytes));
    EXPECT_EQ(m()->getActionCount(), 2);
}

TEST_F(ActionFileTest, ATypeBeyondTheDescriptionsEndsTheRead) {
    ASSERT_FALSE(loadText(R"(
type t int
action 0
  t 1
action 1
  t 2
    3 -
action 2
  t 3
)"));
    // Only type 0 is described, so the child of type 3 stops the read inside action 1. That record
    // is dropped, action 0 stays, and action 2 is never reached.
    EXPECT_EQ(m()->getActionCount(), 1);
}

TEST_F(ActionFileTest, TreesDeeperThanTheCapEndTheRead) {
    auto nested = [](int depth) {
        editorwriter::ByteWriter w;
        w.i16(1);  // one type: "seq" without elements
        w.text("seq");
        w.i16(0);
        w.i16(1);  // one record
        w.i8(0);
        w.i16(1);
        for (int d = 0; d < depth; ++d) {
            w.i16(0);
            w.i16(0);
            // Each level announces one child except the deepest: a depth of 3 writes the child
            // counts 1, 1, 0.
            w.i16(d + 1 < depth ? 1 : 0);
        }
        return w.take();
    };
    EXPECT_TRUE(load(nested(VelmActionDataManager::kMaxTreeDepth)));
    EXPECT_EQ(m()->getActionCount(), 1);
    VelmActionDataManager::destroyInstance();
    // One level more than the cap fails the read, and the record being built is not kept.
    EXPECT_FALSE(load(nested(VelmActionDataManager::kMaxTreeDepth + 1)));
    EXPECT_EQ(m()->getActionCount(), 0);
}

TEST_F(ActionFileTest, NegativeCountsReadAsNone) {
    editorwriter::ByteWriter w;
    w.i16(-3);  // types
    w.i16(-1);  // records
    // The file ends right after the two counts, so trying to read even one entry would run out of
    // bytes and answer false.
    EXPECT_TRUE(load(w.take()));
    EXPECT_EQ(m()->getActionCount(), 0);
    EXPECT_TRUE(m()->getActionTypes().empty());
}

TEST_F(ActionFileTest, AMissingFileLoadsNothingAndSaysSo) {
    m()->initWithFile("gameaction.bin");
    EXPECT_TRUE(logs().contains("LoadFile :gameaction.bin Failed!"));
    EXPECT_EQ(m()->getActionCount(), 0);
    EXPECT_EQ(m()->getGameActionBy(0), nullptr);
}

TEST_F(ActionFileTest, TheInitialStateIsAppliedOnlyForARecordThatHasOne) {
    ASSERT_TRUE(loadText(R"(
types standard
action 0
  init offset 10 -5 scale 0.5 2 rotation 10 20 30 color 0x40FF8000
action 1
  fadeIn 1
)"));
    engine::Node* node = engine::Node::create();
    node->setPosition(100, 100);
    EXPECT_TRUE(m()->setInitDataTo(node, 0));
    // The offset (10, -5) is added to where the node stands: (100, 100) becomes (110, 95).
    EXPECT_EQ(node->position(), (engine::Vec2{110, 95}));
    EXPECT_EQ(node->scaleX(), 0.5f);
    EXPECT_EQ(node->scaleY(), 2.0f);
    EXPECT_EQ(node->rotation3d().x, 10.0f);
    EXPECT_EQ(node->rotation3d().z, 30.0f);
    // 0x40FF8000 splits into opacity 0x40 and the color 0xFF, 0x80, 0x00, which is 255, 128, 0.
    EXPECT_EQ(node->color().r, 255);
    EXPECT_EQ(node->color().g, 128);
    EXPECT_EQ(node->color().b, 0);
    EXPECT_EQ(node->opacity(), 0x40);
    // The offset is relative: a second application moves on.
    EXPECT_TRUE(m()->setInitDataTo(node, 0));
    EXPECT_EQ(node->position(), (engine::Vec2{120, 90}));

    engine::Node* other = engine::Node::create();
    other->setPosition(1, 2);
    // Record 1 exists but has no initial state; -1 and 2 lie on either side of the two loaded ids.
    // The node must come through these calls unchanged.
    for (int id : {1, -1, 2}) {
        EXPECT_FALSE(m()->setInitDataTo(other, id)) << id;
    }
    EXPECT_FALSE(m()->setInitDataTo(nullptr, 0));
    EXPECT_EQ(other->position(), (engine::Vec2{1, 2}));
    EXPECT_EQ(other->opacity(), 255);
}

}  // namespace
