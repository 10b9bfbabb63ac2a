// The framework's two-key store over SQLite: typed values, batched writes, reopening, damaged rows.
#include "orvCore/component/service/KVStorage2D.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "orvCore/component/service/SQLInstance.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using cc::KVStorage2D;
using cc::SQLite;

// The databases are locals of the test bodies, so they close before roots and logs are destroyed
// with the fixture.
class KVStorage2DTest : public ::testing::Test {
protected:
    std::string path() const { return roots.writablePath("kv.db"); }
    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

TEST_F(KVStorage2DTest, EveryKindSurvivesAFlushAndAReopen) {
    // The quote would end an SQL literal if the value were pasted into a statement. The NUL is at
    // index 32 with four characters behind it, so the length of 37 must be given and the store
    // must not stop at the NUL.
    const std::string tricky = std::string("'); DROP TABLE kv_storage_2d; --\0tail", 37);
    {
        // This scope closes the first connection, so what the second half reads can only come from
        // the file.
        SQLite db;
        ASSERT_TRUE(db.open(path()));
        KVStorage2D store(db);
        ASSERT_TRUE(store.load());
        store.setString(1, 2, tricky);
        store.setString(1, 3, "");
        store.setInt(0xFFFFFFFFu, 0, -123456789);
        // This value is above INT32_MAX and would come back negative if it were read as a signed
        // number.
        store.setUnsigned(7, 7, 0xFEDCBA98u);
        store.setFloat(8, 1, 0.1f);
        store.setFloat(8, 2, -INFINITY);
        store.setBool(9, 9, true);
        store.setBool(9, 8, false);
        // The eight sets use eight different key pairs; changes are counted per key.
        EXPECT_EQ(store.pendingChanges(), 8u);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.pendingChanges(), 0u);
    }
    SQLite db;
    ASSERT_TRUE(db.open(path()));
    KVStorage2D store(db);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.size(), 8u);
    EXPECT_EQ(store.getString(1, 2), tricky);
    EXPECT_TRUE(store.has(1, 3));
    // The default "x" tells a stored empty text from an absent one. The bool below works the same
    // way: false is read with a default of true.
    EXPECT_EQ(store.getString(1, 3, "x"), "");
    EXPECT_EQ(store.getInt(0xFFFFFFFFu, 0), -123456789);
    EXPECT_EQ(store.getUnsigned(7, 7), 0xFEDCBA98u);
    // Compared exactly and without tolerance, so a float must not lose digits on its way through
    // the database.
    EXPECT_EQ(store.getFloat(8, 1), 0.1f);
    EXPECT_EQ(store.getFloat(8, 2), -INFINITY);
    EXPECT_TRUE(store.getBool(9, 9));
    EXPECT_FALSE(store.getBool(9, 8, true));
}

TEST_F(KVStorage2DTest, KeysAreTwoDimensionalAndOtherKindsAnswerTheDefault) {
    SQLite db;
    ASSERT_TRUE(db.open(""));
    KVStorage2D store(db);
    ASSERT_TRUE(store.load());
    // The same two numbers in swapped order must stay separate entries, so the order of the key
    // halves matters.
    store.setInt(1, 2, 12);
    store.setInt(2, 1, 21);
    EXPECT_EQ(store.getInt(1, 2), 12);
    EXPECT_EQ(store.getInt(2, 1), 21);
    EXPECT_EQ(store.getInt(1, 1, -1), -1);
    // Getters do not convert: the stored 12 is answered neither as the text "12" nor as an
    // unsigned 12, but with the caller's default.
    EXPECT_EQ(store.getString(1, 2, "none"), "none");
    EXPECT_EQ(store.getUnsigned(1, 2, 5), 5u);
    EXPECT_EQ(store.getFloat(1, 2, 2.5f), 2.5f);
    EXPECT_EQ(store.kindOf(1, 2), KVStorage2D::Kind::Int);
    store.setString(1, 2, "now text");  // a set of another kind replaces the kind
    EXPECT_EQ(store.kindOf(1, 2), KVStorage2D::Kind::String);
    EXPECT_EQ(store.getInt(1, 2, -1), -1);
}

TEST_F(KVStorage2DTest, RemovalsAndRewritesGoOutInOneBatch) {
    SQLite db;
    ASSERT_TRUE(db.open(path()));
    KVStorage2D store(db);
    ASSERT_TRUE(store.load());
    for (uint32_t i = 0; i < 100; ++i)
        store.setUnsigned(i, i * 2, i);
    ASSERT_TRUE(store.flush());
    store.remove(5, 10);
    store.remove(6, 12);
    store.setUnsigned(6, 12, 600);  // the last change of a key wins
    store.setUnsigned(7, 14, 700);
    store.remove(1000, 0);  // absent: harmless
    // Four keys changed: (5,10), (6,12), (7,14) and (1000,0). The removal and the later set of
    // (6,12) count once, and the removal of an absent key counts too.
    EXPECT_EQ(store.pendingChanges(), 4u);
    ASSERT_TRUE(store.flush());

    // A second store on the same connection knows only what reached the database, not the first
    // store's memory. One of the 100 rows is gone, which leaves 99.
    KVStorage2D reread(db);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.size(), 99u);
    EXPECT_FALSE(reread.has(5, 10));
    EXPECT_EQ(reread.getUnsigned(6, 12), 600u);
    EXPECT_EQ(reread.getUnsigned(7, 14), 700u);
}

TEST_F(KVStorage2DTest, AFailedFlushWritesNothingAndKeepsTheChanges) {
    SQLite db;
    ASSERT_TRUE(db.open(path()));
    KVStorage2D store(db);
    ASSERT_TRUE(store.load());
    store.setInt(1, 1, 1);
    ASSERT_TRUE(store.flush());
    // One change overwrites a stored row and the other adds a new one, so the kept batch covers
    // both cases.
    store.setInt(1, 1, 2);
    store.setInt(2, 2, 2);
    // Another connection holds the write lock, so the transaction cannot begin.
    SQLite other;
    ASSERT_TRUE(other.open(path()));
    ASSERT_TRUE(other.begin());
    // With no busy timeout the flush fails at once instead of waiting for the lock.
    db.setBusyTimeout(0);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.pendingChanges(), 2u);
    other.rollback();
    // The sets are not repeated: the retry has to write the two changes that stayed pending.
    ASSERT_TRUE(store.flush());
    KVStorage2D reread(db);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.getInt(1, 1), 2);
    EXPECT_EQ(reread.getInt(2, 2), 2);
}

TEST_F(KVStorage2DTest, RowsThatDoNotDecodeAreSkipped) {
    SQLite db;
    ASSERT_TRUE(db.open(path()));
    KVStorage2D store(db);
    ASSERT_TRUE(store.load());
    store.setInt(1, 1, 42);
    ASSERT_TRUE(store.flush());
    // Each row breaks one rule of the stored form: four-byte keys, then a value of one kind byte
    // followed by its data. The rows go in through plain SQL because the store's setters would
    // encode them properly.
    ASSERT_TRUE(
        db.execute("INSERT INTO kv_storage_2d VALUES (x'000000', x'00000001', x'0200000001');"  // short key
                   "INSERT INTO kv_storage_2d VALUES (x'00000002', x'00000001', x'02000001');"  // short int
                   "INSERT INTO kv_storage_2d VALUES (x'00000003', x'00000001', x'0902');"  // unknown kind
                   "INSERT INTO kv_storage_2d VALUES (x'00000004', x'00000001', x'0507');"  // bool of 7
                   "INSERT INTO kv_storage_2d VALUES (x'00000005', x'00000001', NULL);"     // no value
                   "INSERT INTO kv_storage_2d VALUES ('text', 'key', 'value');"));          // not even blobs
    KVStorage2D reread(db);
    // Damaged rows do not fail the load; they are left out of size() and reported as a count.
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread.getInt(1, 1), 42);
    EXPECT_TRUE(logs.contains("6 unreadable rows skipped"));
}

TEST_F(KVStorage2DTest, TheStoredFormsRoundTrip) {
    using Kind = KVStorage2D::Kind;
    // The most significant byte comes first, so the stored form does not depend on the machine's
    // byte order, and comparing blobs byte by byte sorts keys as numbers.
    EXPECT_EQ(KVStorage2D::encodeKey(0x01020304u), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(KVStorage2D::decodeKey(std::string("\x01\x02\x03\x04", 4)), 0x01020304u);
    EXPECT_FALSE(KVStorage2D::decodeKey("abc").has_value());
    for (const KVStorage2D::Value& v :
         {KVStorage2D::Value{Kind::String, "x\0y", 0}, KVStorage2D::Value{Kind::Int, "", 5},
          KVStorage2D::Value{Kind::Bool, "", 1}, KVStorage2D::Value{Kind::Float, "", 7}}) {
        // decodeValue answers an optional, so a refused value also fails this comparison.
        EXPECT_EQ(KVStorage2D::decodeValue(KVStorage2D::encodeValue(v)), v);
    }
    // Even an empty text needs its kind byte, so a value of no bytes at all is refused.
    EXPECT_FALSE(KVStorage2D::decodeValue("").has_value());
}

TEST_F(KVStorage2DTest, TheFrameworkDatabaseLivesInTheWritableDirectory) {
    // An instance left from earlier would keep its old database; the next getInstance opens the
    // file under this test's roots.
    cc::SQLInstance::destroyInstance();
    cc::SQLInstance* instance = cc::SQLInstance::getInstance();
    EXPECT_FALSE(instance->isInMemory());
    KVStorage2D store(instance->database());
    ASSERT_TRUE(store.load());
    store.setBool(1, 1, true);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(engine::test::TempRoots::readFile(roots.writablePath(cc::SQLInstance::kFileName)).empty());
    cc::SQLInstance::destroyInstance();

    // A file that is not a database: the run goes on in memory.
    ASSERT_TRUE(engine::test::TempRoots::writeFile(roots.writablePath(cc::SQLInstance::kFileName),
                                                   std::string(4096, 'x')));
    EXPECT_TRUE(cc::SQLInstance::getInstance()->isInMemory());
    KVStorage2D memory(cc::SQLInstance::getInstance()->database());
    // The fallback is a working database, so callers need no separate path for it.
    EXPECT_TRUE(memory.load());
    cc::SQLInstance::destroyInstance();
}

TEST_F(KVStorage2DTest, AFrameworkDatabaseThatFailsItsCheckIsNotUsed) {
    const std::string file = roots.writablePath(cc::SQLInstance::kFileName);
    {
        SQLite db;
        ASSERT_TRUE(db.open(file));
        KVStorage2D store(db);
        ASSERT_TRUE(store.load());
        // 200 texts of 100 characters are 20,000 bytes, enough to fill pages beyond the first 4096
        // bytes, where the damage below begins.
        for (uint32_t i = 0; i < 200; ++i)
            store.setString(i, i, std::string(100, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.flush());
    }
    // The header stays whole, so the file opens; its check answers what is wrong, row by row.
    std::string bytes = engine::test::TempRoots::readFile(file);
    // Overwriting starts at byte 4104 and hits every seventh byte from there, which spoils the
    // later pages and spares the first 4096 bytes.
    for (size_t i = 4096 + 8; i < bytes.size(); i += 7)
        bytes[i] = '\xff';
    ASSERT_TRUE(engine::test::TempRoots::writeFile(file, bytes));
    cc::SQLInstance::destroyInstance();
    EXPECT_TRUE(cc::SQLInstance::getInstance()->isInMemory());
    EXPECT_EQ(engine::test::TempRoots::readFile(file), bytes);  // left as it was found
    cc::SQLInstance::destroyInstance();
}

}  // namespace
