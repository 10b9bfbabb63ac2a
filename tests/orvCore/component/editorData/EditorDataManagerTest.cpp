/*
 * Checks the manager that holds game tables, system variables and cached animation data. The tests
 * turn short descriptions or document structs into bytes, write them as resource files, load them
 * through the singleton and query it by table, record and field index. Damaged input is made by
 * cutting the bytes or changing a count, and the captured log shows whether a load was reported as
 * failed. The animation tests install callbacks as the data source and count how often the cache
 * calls them. The singleton is destroyed around each test, since its contents would otherwise
 * carry over.
 */
#include "orvCore/component/editorData/EditorDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editorwriter/ByteWriter.h"
#include "editorwriter/GameDataWriter.h"
#include "engine/core/queue.h"
#include "orvCore/component/base/InputStream.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using cc::EditorDataManager;

// Table 0 "Config" and table 1 "Item" with every kind of cell, shared values and links.
const char* kTables = R"(
table Config 0
  fields key:text value:int
  row "version" 3
table Item 1
  fields id:int icon:pair name:text kind:short flag:5 spare:7
  row 0 3,10  "Coins" 1 0xFFFF -
  row 1 3,11  "Bomb"  2 7      -  link Item 0 5
  row 2 3,11  "Coins" 2 7      -  link Config 0 -3 9  link Item 1 1
)";

class EditorDataTest : public testing::Test {
protected:
    // The next getInstance call builds a new manager, so each test begins without tables,
    // variables, listeners or a data source.
    void SetUp() override { EditorDataManager::destroyInstance(); }
    void TearDown() override { EditorDataManager::destroyInstance(); }

    EditorDataManager* data() { return EditorDataManager::getInstance(); }

    // Goes the whole way from text to file to manager. A mistake in the description is reported
    // here by the EXPECT, before wrong cells confuse the test that called.
    EditorDataManager* loadTables(const std::string& description) {
        std::string error;
        const std::vector<uint8_t> bytes = editorwriter::gameDataFromText(description, &error);
        EXPECT_EQ(error, "");
        roots.writeResource("gamedata.bin", bytes);
        data()->initGameDataWithFile("gamedata.bin");
        return data();
    }

    // A second call within one test loads over the first, which some tests use to see what a later
    // file replaces.
    EditorDataManager* loadVariables(const editorwriter::QuestVarDoc& doc) {
        roots.writeResource("Scene/questvar.bin", editorwriter::writeQuestVar(doc));
        data()->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
        return data();
    }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

// Cells are addressed as table, record, field, all from 0: (1, 1, 2) is table Item, its second
// row, the field name, hence "Bomb".
TEST_F(EditorDataTest, AnswersEveryKindOfCell) {
    EditorDataManager* d = loadTables(kTables);
    EXPECT_EQ(d->getString(0, 0, 0), "version");
    EXPECT_EQ(d->getValue<int>(0, 0, 1), 3);
    EXPECT_EQ(d->getValue<int>(1, 1, 0), 1);
    EXPECT_EQ(d->getVector<int>(1, 1, 1), (std::vector<int>{3, 11}));
    EXPECT_EQ(d->getVector<int>(1, 0, 1), (std::vector<int>{3, 10}));
    EXPECT_EQ(d->getString(1, 1, 2), "Bomb");
    EXPECT_EQ(d->getValue<int>(1, 1, 3), 2);
    // The 16 stored bits are read as signed, so 0xFFFF comes back as -1 and not as 65535.
    EXPECT_EQ(d->getValue<int>(1, 0, 4), -1);  // kind 5 holding 0xFFFF
    EXPECT_EQ(d->getValue<float>(1, 1, 4), 7.0f);

    // The reference still names the field's kind, so a caller can tell a cell without a value from
    // an index out of range only by its type, not by the null pointers.
    const EditorDataManager::DataRef none = d->getData(1, 0, 5);  // kind 7 stores nothing
    EXPECT_EQ(none.type, 7);
    EXPECT_EQ(none.integer, nullptr);
    EXPECT_EQ(none.text, nullptr);
    EXPECT_EQ(none.vector, nullptr);
    EXPECT_EQ(d->getValue<int>(1, 0, 5), 0);
}

TEST_F(EditorDataTest, WrongKindsAndIndexesAnswerDefaults) {
    EditorDataManager* d = loadTables(kTables);
    const std::string& empty = d->getString(1, 0, 0);  // an int field
    EXPECT_EQ(empty, "");
    // Compared by address: the getter returns a reference, so the default has to be an object that
    // outlives the call.
    EXPECT_EQ(&d->getString(5, 0, 0), &empty);  // one shared empty text
    EXPECT_EQ(d->getValue<int>(1, 0, 2), 0);    // a text field
    EXPECT_TRUE(d->getVector<int>(1, 0, 0).empty());
    struct Cell {
        int t, r, f;
    };
    // Item has records 0 to 2 and fields 0 to 5, and the tables are 0 and 1. Each cell breaks one
    // index, just below or just above its range, and keeps the other two valid.
    for (auto [t, r, f] :
         {Cell{-1, 0, 0}, Cell{2, 0, 0}, Cell{1, -1, 0}, Cell{1, 3, 0}, Cell{1, 0, -1}, Cell{1, 0, 6}}) {
        EXPECT_EQ(d->getValue<int>(t, r, f), 0) << t << " " << r << " " << f;
        EXPECT_EQ(d->getString(t, r, f), "");
        EXPECT_TRUE(d->getVector<int>(t, r, f).empty());
        EXPECT_EQ(d->getData(t, r, f).integer, nullptr);
    }
    EXPECT_EQ(d->getDataCountByType(1), 3);
    EXPECT_EQ(d->getDataCountByType(2), 0);
    EXPECT_EQ(d->getDataCountByType(-1), 0);
    EXPECT_EQ(d->getElementCountByType(1), 6);
    EXPECT_EQ(d->getElementCountByType(7), 0);
    ASSERT_NE(d->getGameDataType(1), nullptr);
    EXPECT_EQ(d->getGameDataType(1)->name, "Item");
}

TEST_F(EditorDataTest, EqualValuesShareOnePoolEntry) {
    EditorDataManager* d = loadTables(kTables);
    // Equal text would not prove sharing, so these checks compare addresses. Since cells share
    // entries, changing a value through one cell's pointer would change it for the others too.
    EXPECT_EQ(&d->getString(1, 0, 2), &d->getString(1, 2, 2));            // "Coins" twice
    EXPECT_EQ(&d->getVector<int>(1, 1, 1), &d->getVector<int>(1, 2, 1));  // 3,11 twice
    EXPECT_EQ(&d->getVector<int>(1, 1, 1), d->getData(1, 1, 1).vector);   // one entry through both getters
    EXPECT_EQ(d->getData(1, 1, 4).integer, d->getData(1, 2, 4).integer);  // 7 twice
    // Kinds 1 and 4 share the integer pool: the id 1 and the kind 1 are one entry.
    EXPECT_EQ(d->getData(1, 1, 0).integer, d->getData(1, 0, 3).integer);
    // The ids 0 and 1 differ, so their entries must too; without this check a pool that gave every
    // cell the same entry would pass.
    EXPECT_NE(d->getData(1, 0, 0).integer, d->getData(1, 1, 0).integer);
}

TEST_F(EditorDataTest, LinksAnswerTheirFourValues) {
    EditorDataManager* d = loadTables(kTables);
    EXPECT_EQ(d->getLinkDataCount(1, 0), 0);
    // A valid record without links answers 0 and a record that does not exist answers -1, so a
    // loop from 0 up to the count runs zero times for both.
    EXPECT_EQ(d->getLinkDataCount(1, 2), 2);
    EXPECT_EQ(d->getLinkDataCount(1, 3), -1);  // record R of a table of R records
    EXPECT_EQ(d->getLinkDataCount(-1, 0), -1);
    // The description "link Config 0 -3 9" comes back in order: table 0, record 0, first value -3,
    // second value 9.
    EXPECT_EQ(d->getLinkDataType(1, 2, 0), 0);
    EXPECT_EQ(d->getLinkDataIndex(1, 2, 0), 0);
    EXPECT_EQ(d->getLinkDataValue1(1, 2, 0), -3);
    EXPECT_EQ(d->getLinkDataValue2(1, 2, 0), 9);
    EXPECT_EQ(d->getLinkDataType(1, 2, 1), 1);
    EXPECT_EQ(d->getLinkDataIndex(1, 2, 1), 1);
    EXPECT_EQ(d->getLinkDataValue1(1, 2, 1), 1);
    for (int link : {-1, 2}) {
        EXPECT_EQ(d->getLinkDataType(1, 2, link), -1);
        EXPECT_EQ(d->getLinkDataIndex(1, 2, link), -1);
        EXPECT_EQ(d->getLinkDataValue1(1, 2, link), -1);
        EXPECT_EQ(d->getLinkDataValue2(1, 2, link), -1);
    }
    EXPECT_EQ(d->getLinkDataValue1(4, 0, 0), -1);
}

TEST_F(EditorDataTest, MissingOrEmptyFileIsLoggedAndChangesNothing) {
    data()->initGameDataWithFile("gamedata.bin");
    logs.expectLine("LoadFile :gamedata.bin Failed!");
    EXPECT_EQ(data()->getGameDataTypeCount(), 0);
    EXPECT_EQ(data()->getLinkDataCount(0, 0), -1);

    // A good load comes first, so that the failed one has something to lose: "Bomb" must still be
    // there afterwards.
    loadTables(kTables);
    roots.writeResource("empty.bin", std::string());
    data()->initGameDataWithFile("empty.bin");
    logs.expectLine("LoadFile :empty.bin Failed!");
    EXPECT_EQ(data()->getString(1, 1, 2), "Bomb");
}

// Every record of the table as text, for comparing loads.
std::string dumpRecord(EditorDataManager* d, int table, int record) {
    // Each cell is read through all three getters without asking for its kind, since the wrong
    // ones add only defaults. The one Config record becomes "version|0||3|": text and default
    // number, then default text and 3.
    std::string out;
    for (int f = 0; f < d->getElementCountByType(table); ++f) {
        out +=
            d->getString(table, record, f) + "|" + std::to_string(d->getValue<int>(table, record, f)) + "|";
        for (int v : d->getVector<int>(table, record, f))
            out += std::to_string(v) + ",";
    }
    for (int l = 0; l < d->getLinkDataCount(table, record); ++l) {
        out += "L" + std::to_string(d->getLinkDataType(table, record, l)) + "," +
               std::to_string(d->getLinkDataIndex(table, record, l)) + "," +
               std::to_string(d->getLinkDataValue1(table, record, l)) + "," +
               std::to_string(d->getLinkDataValue2(table, record, l));
    }
    return out;
}

TEST_F(EditorDataTest, TruncatedFileKeepsOnlyCompleteRecords) {
    const std::vector<uint8_t> bytes = editorwriter::gameDataFromText(kTables);
    cc::InputStream whole(bytes.data(), bytes.size());
    ASSERT_TRUE(data()->loadGameData(whole, "whole"));
    // One list of record dumps for each of the two tables, taken from the complete load; every cut
    // is measured against it.
    std::vector<std::vector<std::string>> full(2);
    for (int t = 0; t < 2; ++t) {
        for (int r = 0; r < data()->getDataCountByType(t); ++r)
            full[t].push_back(dumpRecord(data(), t, r));
    }

    // Every length short of the full file is tried, so the cut falls inside counts, texts, cells
    // and links alike.
    for (size_t keep = 1; keep < bytes.size(); ++keep) {
        // Without a new manager, records kept from the previous cut could hide ones that this cut
        // failed to load.
        EditorDataManager::destroyInstance();
        cc::InputStream cut(bytes.data(), keep);
        EXPECT_FALSE(data()->loadGameData(cut, "cut")) << keep;
        for (int t = 0; t < data()->getGameDataTypeCount(); ++t) {
            // This must stop the test when it fails, because full[t][r] below would then be
            // indexed past its end.
            ASSERT_LE(data()->getDataCountByType(t), static_cast<int>(full[t].size())) << keep;
            for (int r = 0; r < data()->getDataCountByType(t); ++r) {
                EXPECT_EQ(dumpRecord(data(), t, r), full[t][r]) << "cut at " << keep << ", table " << t;
            }
        }
    }
    // The second argument of loadGameData is the name used in the log line; no file of that name
    // is opened.
    EXPECT_TRUE(logs.contains("LoadFile :cut Failed!"));
}

TEST_F(EditorDataTest, RecordWithWrongFieldCountStopsTheLoad) {
    editorwriter::GameDataDoc doc;
    std::string error;
    ASSERT_TRUE(editorwriter::parseGameData(std::string(kTables) + "table Later\n  fields int\n  row 4\n",
                                            doc, error))
        << error;
    // The row claims 5 fields where its table has 6. The reader can no longer tell where the next
    // record starts, so it gives up on everything behind it.
    doc.tables[1].rows[1].fieldCountOverride = 5;
    roots.writeResource("gamedata.bin", editorwriter::writeGameData(doc));
    data()->initGameDataWithFile("gamedata.bin");

    EXPECT_TRUE(logs.contains("LoadFile :gamedata.bin Failed!"));
    // All three tables are known although the load stopped in the second, because the table
    // descriptions come before the records in the file.
    EXPECT_EQ(data()->getGameDataTypeCount(), 3);
    EXPECT_EQ(data()->getDataCountByType(0), 1);
    EXPECT_EQ(data()->getDataCountByType(1), 1);  // the record before the bad one
    EXPECT_EQ(data()->getDataCountByType(2), 0);
    EXPECT_EQ(data()->getString(1, 0, 2), "Coins");
}

TEST_F(EditorDataTest, NegativeCountsReadNothing) {
    editorwriter::ByteWriter out;
    out.i16(1);  // one table "T" with one int field
    out.text("T");
    out.i16(1);
    out.i16(1);
    out.i16(0);
    out.i16(0);
    // Counts are signed 16-bit values. A negative one is taken as zero and is no failure, so the
    // load still returns true.
    out.i16(-5);  // records
    cc::InputStream stream(out.bytes().data(), out.bytes().size());
    EXPECT_TRUE(data()->loadGameData(stream, "negative"));
    EXPECT_EQ(data()->getGameDataTypeCount(), 1);
    EXPECT_EQ(data()->getDataCountByType(0), 0);

    // The table count is -1. This load succeeds, so it replaces the table "T" from the load above,
    // unlike a missing or empty file, which leaves the old data in place.
    const std::vector<uint8_t> noTables = {0xFF, 0xFF, 0x00, 0x00};
    cc::InputStream none(noTables.data(), noTables.size());
    EXPECT_TRUE(data()->loadGameData(none, "none"));
    EXPECT_EQ(data()->getGameDataTypeCount(), 0);
}

// Cells keep 32-bit pool indexes, so a file may hold more than 65536 distinct values.
TEST_F(EditorDataTest, HoldsMoreDistinctValuesThanSixteenBitIndexesReach) {
    editorwriter::GameDataDoc doc;
    int next = 0;
    for (int t = 0; t < 3; ++t) {
        editorwriter::GameDataTable table{"Numbers" + std::to_string(t), {{"n", 1, 0}}, {}};
        // A record count has to fit a signed 16-bit value, at most 32767, so passing 65536 values
        // takes three tables of 30000.
        for (int r = 0; r < 30000; ++r) {
            editorwriter::GameDataRow row;
            editorwriter::GameDataValue value;
            // Each number is used once; repeated ones would share a pool entry and the pool would
            // stay small.
            value.integer = next++;
            row.values.push_back(value);
            table.rows.push_back(std::move(row));
        }
        doc.tables.push_back(std::move(table));
    }
    roots.writeResource("gamedata.bin", editorwriter::writeGameData(doc));
    data()->initGameDataWithFile("gamedata.bin");
    EXPECT_EQ(data()->getValue<int>(0, 0, 0), 0);
    // Table 2 starts at value 60000, so record 5535 holds 65535 and record 5536 holds 65536. An
    // index cut to 16 bits would wrap there and answer 0.
    EXPECT_EQ(data()->getValue<int>(2, 5535, 0), 65535);
    EXPECT_EQ(data()->getValue<int>(2, 5536, 0), 65536);
    EXPECT_EQ(data()->getValue<int>(2, 29999, 0), 89999);
}

TEST_F(EditorDataTest, SystemVariablesStartAtZeroWithTheirScopes) {
    EditorDataManager* d =
        loadVariables({4, {{0, 1}, {9, 4}, {-1, 3}, {2, 2}}});  // indexes 9 and -1 are ignored
    EXPECT_EQ(d->getSystemVariateCount(), 4);
    EXPECT_EQ(d->getSystemVariateValue(0), 0);
    EXPECT_EQ(d->getSystemVariateValue(4), -1);
    EXPECT_EQ(d->getSystemVariateValue(-1), -1);
    EXPECT_EQ(d->getSystemVariateScope(0), 1);
    // Variable 1 is named by no pair and keeps scope 0. The ignored pairs for 9 and -1 still count
    // towards the four expected, so the load is complete and logs nothing.
    EXPECT_EQ(d->getSystemVariateScope(1), 0);
    EXPECT_EQ(d->getSystemVariateScope(2), 2);
    EXPECT_TRUE(logs.lines().empty());

    // The count 4 promises four pairs. Variable 0 had scope 1 from the first load and shows 0
    // below, so even an incomplete file replaces the earlier scopes.
    loadVariables({4, {{1, 5}}});  // three pairs missing: the variables stay, with the scope read
    EXPECT_TRUE(logs.contains("LoadFile :Scene/questvar.bin Failed!"));
    EXPECT_EQ(d->getSystemVariateCount(), 4);
    EXPECT_EQ(d->getSystemVariateScope(1), 5);
    EXPECT_EQ(d->getSystemVariateScope(0), 0);
}

TEST_F(EditorDataTest, SystemVariablesFromADescription) {
    std::string error;
    // Two scopes for four variables are enough in a description: the empty log below shows that
    // the resulting file reads whole.
    roots.writeResource("Scene/questvar.bin",
                        editorwriter::questVarFromText("variables 4\nscope 1 2\nscope 3 -1\n", &error));
    ASSERT_EQ(error, "");
    data()->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
    EXPECT_EQ(data()->getSystemVariateCount(), 4);
    EXPECT_EQ(data()->getSystemVariateScope(1), 2);
    EXPECT_EQ(data()->getSystemVariateScope(3), -1);
    EXPECT_TRUE(logs.lines().empty());

    // A file that cannot be opened leaves the variables alone, whereas the short file in the test
    // above replaced them.
    data()->initSystemVariatesAndQuestVarWithFile("missing.bin");
    logs.expectLine("LoadFile :missing.bin Failed!");
    EXPECT_EQ(data()->getSystemVariateCount(), 4);
}

TEST_F(EditorDataTest, SystemVariablesChangeAndReset) {
    // The scopes are 1, 2 and 0, so the reset below reaches variable 1 alone: its 6 - 2 = 4 goes
    // to 0 while variable 0 keeps 5. Clearing afterwards ignores scopes.
    EditorDataManager* d = loadVariables({3, {{0, 1}, {1, 2}, {2, 0}}});
    d->setSystemVariateValue(0, 5);
    d->setSystemVariateValue(1, 6);
    d->changeSystemVariateValue(1, -2);
    d->setSystemVariateValue(3, 9);  // out of range: ignored
    d->changeSystemVariateValue(-1, 1);
    EXPECT_EQ(d->getSystemVariateValue(0), 5);
    EXPECT_EQ(d->getSystemVariateValue(1), 4);
    d->resetLocalLSystemVariates();  // only scopes above 1
    EXPECT_EQ(d->getSystemVariateValue(0), 5);
    EXPECT_EQ(d->getSystemVariateValue(1), 0);
    d->clearAllSystemVariates();
    EXPECT_EQ(d->getSystemVariateValue(0), 0);
}

TEST_F(EditorDataTest, SystemVariableListenersRunByMode) {
    EditorDataManager* d = loadVariables({3, {{0, 0}, {1, 0}, {2, 0}}});
    std::vector<std::string> calls;
    auto listen = [&](int index, int mode) {
        // The index is captured by value because the listener runs after listen has returned. It
        // reads the stored value itself, which is what tells the modes apart.
        d->setSystemVariateListener(index, mode, [&calls, d, index](int oldValue, int newValue) {
            calls.push_back(std::to_string(index) + ":" + std::to_string(oldValue) + ">" +
                            std::to_string(newValue) + " stored " +
                            std::to_string(d->getSystemVariateValue(index)));
        });
    };
    listen(0, EditorDataManager::SVLM_BEFORE);
    listen(1, EditorDataManager::SVLM_AFTER);
    listen(2, EditorDataManager::SVLM_POSTED);
    d->setSystemVariateValue(0, 4);
    d->changeSystemVariateValue(1, 7);
    d->setSystemVariateValue(2, 8);
    // Before the change the store still holds 0, after it 7. The posted listener for variable 2
    // has not run yet, although its value is already set.
    EXPECT_EQ(calls, (std::vector<std::string>{"0:0>4 stored 0", "1:0>7 stored 7"}));
    // Posted calls wait in the main queue until it is drained. This has to happen while calls is
    // still alive, since the listener writes to it.
    engine::MainQueue::shared().drain();
    EXPECT_EQ(calls.back(), "2:0>8 stored 8");

    d->removeSystemVariateListener(1);
    d->setSystemVariateValue(1, 1);
    // Three calls came from the three listeners above; the change to variable 1 after the removal
    // adds none.
    EXPECT_EQ(calls.size(), 3u);
}

// Stand-ins for loaded data: the cache never looks inside, so a non-owning pointer to a token serves.
template <class T>
std::shared_ptr<T> fakeData(int& token) {
    // The aliasing constructor with an empty owner gives a pointer that is not null yet deletes
    // nothing. It must never be dereferenced, as the token is an int and not a T.
    return std::shared_ptr<T>(std::shared_ptr<void>(), reinterpret_cast<T*>(&token));
}

TEST_F(EditorDataTest, AnimationCacheRetriesFailedLoadsAndKeepsGoodOnes) {
    EXPECT_EQ(data()->getAnimationDataBy("hero"), nullptr);  // no source installed
    EXPECT_EQ(data()->getSpineAnimationDurationBy(1, 0), -1.0f);

    int token = 0;
    std::vector<std::string> loads;
    EditorDataManager::AnimationDataSource source;
    // Every call of the source is recorded, so the list shows which requests the cache answered by
    // itself.
    source.loadAnimation = [&](const std::string& name) {
        loads.push_back(name);
        return name == "hero" ? fakeData<cc::AnimationData>(token) : nullptr;
    };
    data()->setAnimationDataSource(source);

    // A failed load is not remembered: two requests for "ghost" reach the source twice, while the
    // three for "hero" reach it once.
    EXPECT_EQ(data()->getAnimationDataBy("ghost"), nullptr);
    EXPECT_EQ(data()->getAnimationDataBy("ghost"), nullptr);
    EXPECT_NE(data()->getAnimationDataBy("hero"), nullptr);
    EXPECT_EQ(data()->getAnimationDataBy("hero"), data()->getAnimationDataBy("hero"));
    // The source has no actorNameByClassId, so the id turns into the placeholder name, which is
    // still passed to the loader and fails there.
    EXPECT_EQ(data()->getAnimationDataBy(4), nullptr);  // no scene configuration: "__cantFind__"
    EXPECT_EQ(loads, (std::vector<std::string>{"ghost", "ghost", "hero", "__cantFind__"}));
}

TEST_F(EditorDataTest, SkeletalCacheByClassIdUsesTheActorNameAndNoAtlas) {
    int token = 0;
    std::vector<std::string> loads;
    int released = 0;
    EditorDataManager::AnimationDataSource source;
    source.actorNameByClassId = [](int id) {
        return id == 3 ? std::string("dragon") : std::string("__cantFind__");
    };
    source.loadSpineAnimation = [&](const std::string& file, const std::string& atlas) {
        loads.push_back(file + "+" + atlas);
        return file == "dragon" ? fakeData<cc::SpineAnimationData>(token) : nullptr;
    };
    // Counts releases, to show that unloading hands the textures back once for each cached entry
    // and not once for each call.
    source.releaseSpineTextures = [&](cc::SpineAnimationData&) { ++released; };
    source.spineAnimationDuration = [](cc::SpineAnimationData&, int action) {
        return action == 0 ? 1.5f : -1.0f;
    };
    data()->setAnimationDataSource(source);

    auto first = data()->getSpineAnimationDataBy(3);
    ASSERT_NE(first, nullptr);
    // The file name alone is the key: another atlas name still finds the entry loaded without one,
    // and nothing is loaded again.
    EXPECT_EQ(data()->getSpineAnimationDataBy("dragon", "other.atlas"), first);  // cached under the file name
    EXPECT_EQ(data()->getSpineAnimationDurationBy(3, 0), 1.5f);
    // Id 9 has no actor, so the load under the placeholder name fails and the duration is -1, the
    // same answer as for an unknown action.
    EXPECT_EQ(data()->getSpineAnimationDurationBy(9, 0), -1.0f);

    data()->unloadSpineAnimation("dragon");
    // The entry is already gone, so the second call does nothing and the release count stays at 1.
    data()->unloadSpineAnimation("dragon");
    EXPECT_EQ(released, 1);
    // After the unload the name is free again, so this request does reach the source, this time
    // with its own atlas name.
    EXPECT_NE(data()->getSpineAnimationDataBy("dragon", "d.atlas"), nullptr);
    EXPECT_EQ(loads, (std::vector<std::string>{"dragon+", "__cantFind__+", "dragon+d.atlas"}));
}

}  // namespace
