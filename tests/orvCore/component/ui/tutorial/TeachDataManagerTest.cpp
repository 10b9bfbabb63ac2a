// The tutorial data: step types and their value kinds, steps read field by field into shared pools,
// the typed getters and their defaults, and broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "teachwriter/TeachWriter.h"
#include "testing/harness.h"

namespace {

// The data manager is a single shared instance, so it is destroyed before and after each test.
// Otherwise the value pools and steps of one test would still be there in the next. Both load
// helpers end in the same call, with text first turned into bytes by the writer.
class TeachDataManagerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cc::TeachDataManager::destroyInstance();
    }
    void TearDown() override {
        cc::TeachDataManager::destroyInstance();
        EngineTest::TearDown();
    }

    cc::TeachDataManager* teach() { return cc::TeachDataManager::getInstance(); }

    bool load(const std::vector<uint8_t>& bytes) {
        // The stream is given a bare pointer and a length, so the bytes have to live until loading
        // is done.
        cc::InputStream stream(bytes.data(), bytes.size());
        return teach()->loadTeachData(stream, "teachData.bin");
    }
    bool load(const std::string& text) {
        std::string error;
        const std::vector<uint8_t> bytes = teachwriter::teachDataFromText(text, &error);
        // A mistake in the test's own text is reported here, apart from the result of the loader.
        EXPECT_TRUE(error.empty()) << error;
        return load(bytes);
    }
};

TEST_F(TeachDataManagerTest, ReadsEachKindOfValue) {
    ASSERT_TRUE(
        load("type t0 int text float\n"
             "type t1 rect point ani choice action\n"
             "teach\n"
             "  step t0 7 \"ab\" 1.5\n"
             "  step t1 10,20,30,40 1.5,-2.5 3,11 1 -1\n"));
    EXPECT_EQ(teach()->getTeachDataCount(), 1);
    EXPECT_EQ(teach()->getTeachDataCountByIndex(0), 2);
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(0, 1), 1);
    // The getters take the teach, the step and the field, all counted from 0.
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 0), 7);
    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 1), "ab");
    EXPECT_FLOAT_EQ(teach()->getTeachFloatDataBy(0, 0, 2), 1.5f);
    // Rectangles are not scaled; points are hundredths.
    EXPECT_EQ(teach()->getTeachRectDataBy(0, 1, 0), (engine::Rect{10, 20, 30, 40}));
    // The file holds points as whole hundredths, so 1.5 is stored as 150 and divided again on
    // reading. The rectangle above comes back with its numbers unchanged.
    EXPECT_EQ(teach()->getTeachVec2DataBy(0, 1, 1), (engine::Vec2{1.5f, -2.5f}));
    EXPECT_EQ(teach()->getTeachAniDataBy(0, 1, 2), (std::vector<int>{3, 11}));
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 1, 3), 1);
    EXPECT_EQ(teach()->getTeachActionDataBy(0, 1, 4), -1);
    EXPECT_EQ(teach()->getSourceTeachTypes()[1].name, "t1");
}

TEST_F(TeachDataManagerTest, EqualValuesShareOnePoolEntryAcrossKinds) {
    ASSERT_TRUE(
        load("type a int text\n"
             "type b action text point\n"
             "teach\n"
             "  step a 5 \"x\"\n"
             "  step b 5 \"x\" 1,2\n"
             "teach\n"
             "  step a 6 \"y\"\n"));
    // A 32-bit 5 and a 16-bit 5 are one integer; the texts and integers count from 0 in order.
    EXPECT_EQ(teach()->getTeachDataByIndex(0, 0).indexAt(0), teach()->getTeachDataByIndex(0, 1).indexAt(0));
    EXPECT_EQ(teach()->getTeachDataByIndex(0, 1).indexAt(1), 0);
    // The 6 is the second distinct integer and gets index 1. The text "y" gets index 1 too,
    // because the pools count separately.
    EXPECT_EQ(teach()->getTeachDataByIndex(1, 0).indexAt(0), 1);
    EXPECT_EQ(teach()->getTeachDataByIndex(1, 0).indexAt(1), 1);
    EXPECT_EQ(teach()->getIntPoolSize(), 2u);
    EXPECT_EQ(teach()->getStringPoolSize(), 2u);
    EXPECT_EQ(teach()->getVec2PoolSize(), 1u);
}

TEST_F(TeachDataManagerTest, FieldsBeyondTheDescriptionReadNothingAndHoldIndexZero) {
    ASSERT_TRUE(
        load("type t int int\n"
             "teach\n"
             "  step t 40 41 fields 5\n"
             "  step t 42 43\n"     // read right after: the extra fields took no bytes
             "  step 9 fields 3\n"  // no such type: nothing is read
             "  step t 44\n"));
    EXPECT_EQ(teach()->getTeachDataCountByIndex(0), 4);
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 1, 1), 43);
    // The range check goes by the declared count of 5, not by the two fields the type describes,
    // so field 4 is valid and field 5 is not.
    EXPECT_TRUE(teach()->checkIndexVaild(0, 0, 4));
    EXPECT_FALSE(teach()->checkIndexVaild(0, 0, 5));
    // Index 0 of the integers pool is the first integer seen.
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 4), 40);
    // The step keeps its type number and its field count even though no type 9 exists.
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(0, 2), 9);
    EXPECT_EQ(teach()->getTeachDataByIndex(0, 2).fieldCount, 3);
    // This value comes out right only if the unknown step before it took no more bytes than its
    // own header.
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 3, 0), 44);
}

TEST_F(TeachDataManagerTest, UnknownKindCodesReadNothing) {
    teachwriter::TeachDoc doc;
    // The first two kind codes are none that the reader knows. The document is built by hand so
    // that the codes can be put in as plain numbers.
    doc.types.push_back({"odd", {0, 9, teachwriter::kInt}});
    teachwriter::TeachStep step;
    step.typeId = 0;
    step.fieldCount = 3;
    teachwriter::TeachValue value;
    value.a = 77;
    step.values = {value};  // only the third field has bytes
    doc.teaches.push_back({step});
    ASSERT_TRUE(load(teachwriter::writeTeachData(doc)));
    // The reader has to pass over the two unknown fields without moving in the stream, or the 77
    // would be read from the wrong place.
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 2), 77);
    EXPECT_EQ(teach()->getTeachDataByIndex(0, 0).indexAt(0), 0);
}

TEST_F(TeachDataManagerTest, AddressesOutsideTheDataAnswerTheDefaults) {
    ASSERT_TRUE(load("type t int\nteach\n  step t 3\nteach\n"));
    EXPECT_EQ(teach()->getTeachDataCountByIndex(5), -1);
    EXPECT_EQ(teach()->getTeachDataCountByIndex(-1), -1);
    // A teach that exists without steps answers 0, while a missing one answers -1, so a caller can
    // tell the two apart.
    EXPECT_EQ(teach()->getTeachDataCountByIndex(1), 0);
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(0, 1), -1);
    // A missing step answers an empty record whose type is -1, so the result can be read without a
    // check first.
    EXPECT_EQ(teach()->getTeachDataByIndex(3, 0).sourceType, -1);
    EXPECT_TRUE(teach()->getTeachDataByIndex(3, 0).dataIndexes.empty());
    EXPECT_FALSE(teach()->checkIndexVaild(0, 0, -1));
    // Out of range, and in range but through a pool that lacks the index.
    for (int field : {1, -1}) {
        EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, field), 0);
        EXPECT_EQ(teach()->getTeachListDataBy(0, 0, field), -1);
        EXPECT_EQ(teach()->getTeachActionDataBy(0, 0, field), -1);
    }
    // Field 0 exists and holds index 0, but the file has no texts, so the string pool has no entry
    // there. The getters below meet the same case in their own pools.
    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 0), "");
    EXPECT_EQ(teach()->getTeachFloatDataBy(0, 0, 0), 0.0f);
    EXPECT_EQ(teach()->getTeachRectDataBy(0, 0, 0), engine::Rect{});
    EXPECT_EQ(teach()->getTeachVec2DataBy(0, 0, 0), engine::Vec2{});
    EXPECT_EQ(teach()->getTeachAniDataBy(0, 0, 0), (std::vector<int>{-1, -1}));
    // The integer read through the list getter is the integer itself.
    EXPECT_EQ(teach()->getTeachListDataBy(0, 0, 0), 3);
}

TEST_F(TeachDataManagerTest, AMissingFileIsLoggedAndLeavesNothing) {
    teach()->initWithFile("teachData.bin");
    // The failure shows in the log line, and the manager stays usable with no teaches in it.
    logs().expectLine("LoadFile :teachData.bin Failed!");
    EXPECT_EQ(teach()->getTeachDataCount(), 0);
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 0), 0);
}

TEST_F(TeachDataManagerTest, LoadsFromTheResourceFile) {
    roots().writeResource("teachData.bin", teachwriter::teachDataFromText("type t int\nteach\n  step t 9\n"));
    teach()->initWithFile("teachData.bin");
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 0), 9);
}

TEST_F(TeachDataManagerTest, ATruncatedFileKeepsTheWholeStepsBeforeTheBreak) {
    std::vector<uint8_t> bytes = teachwriter::teachDataFromText(
        "type t int text\n"
        "teach\n  step t 1 \"a\"\n  step t 2 \"bcdef\"\n"
        "teach\n  step t 3 \"x\"\n");
    // Cut in the middle of the second step's text.
    bytes.resize(bytes.size() - 18);
    // The result is false, yet the data read so far is kept, so a caller must not take false to
    // mean that the manager is empty.
    EXPECT_FALSE(load(bytes));
    EXPECT_EQ(teach()->getTeachDataCount(), 1);
    // The half-read second step is dropped as a whole, including its integer, which had already
    // been read. The second teach is never reached.
    EXPECT_EQ(teach()->getTeachDataCountByIndex(0), 1);
    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 1), "a");
}

TEST_F(TeachDataManagerTest, HugeDeclaredCountsCostNothingWithoutBytes) {
    // 32767 undescribed fields per step, many steps: the memory follows the bytes, not the counts.
    teachwriter::TeachDoc doc;
    // Together the steps declare 2000 x 32767, about 65.5 million fields. Storing an index for
    // each would take hundreds of megabytes for a small file.
    std::vector<teachwriter::TeachStep> steps(2000);
    for (teachwriter::TeachStep& step : steps) {
        step.typeId = -1;
        step.fieldCount = 32767;
    }
    doc.teaches.push_back(steps);
    ASSERT_TRUE(load(teachwriter::writeTeachData(doc)));
    EXPECT_EQ(teach()->getTeachDataCountByIndex(0), 2000);
    // The last declared field still counts as valid although no index is stored for it, so a valid
    // address does not mean that dataIndexes has an entry there.
    EXPECT_TRUE(teach()->checkIndexVaild(0, 1999, 32766));
    EXPECT_TRUE(teach()->getTeachDataByIndex(0, 1999).dataIndexes.empty());
}

}  // namespace
