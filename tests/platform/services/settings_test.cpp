/*
 * Tests the settings store, which keeps typed values by key in an SQLite file. A typical test sets
 * values, closes and reopens the store, and reads them back, while query() looks at the file
 * through a second connection. Damaged files must be moved aside under a numbered name and
 * replaced by a fresh store. Files that merely cannot be used at the moment must stay where they
 * are while the values live in memory, and for most such faults a later set writes what waited.
 * The captured log lines are checked as part of the behaviour.
 */
#include "engine/services/settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/services/files.h"
#include "engine/services/sqlite_settings.h"
#include "settings_writer.h"
#include "testing/failing_vfs.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using engine::Settings;
using Kind = engine::Settings::Kind;

// Members are destroyed in reverse order, so the log capture ends before the temporary directories
// go.
class SettingsTest : public ::testing::Test {
protected:
    std::string storePath() const { return roots.writablePath("settings.sqlite"); }
    // Stands for a restart of the program: reset() drops the current instance and instance() opens
    // the file again. Tests go on with the returned reference, as the earlier one belongs to the
    // instance that was dropped.
    Settings& reopen() {
        Settings::reset();
        return Settings::instance();
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
};

// Runs one query on the store's file through a second connection; answers the first column of each row.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    // Without the CREATE flag a missing file is an error and is not made by the query itself. An
    // error gives an empty result, just as a query without rows does, so callers compare with the
    // rows they expect.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                // SQLite may free the text at the next step, so it is copied here. A NULL column
                // gives a null pointer, from which no string can be built, hence the marker.
                out.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
        }
        // Finalizing a null statement does nothing, so this also holds when the prepare failed.
        sqlite3_finalize(stmt);
    }
    // A failed open can still hand back a handle that has to be closed, so this runs on both
    // paths.
    sqlite3_close(db);
    return out;
}

// Comparing bits is stricter than ==, which calls -0.0f and 0.0f equal although their bits are
// 0x80000000 and 0.
uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// ---- values ----

TEST_F(SettingsTest, EveryKindSurvivesAReopenExactly) {
    // Every byte value once, zero included, so storage that stops at a zero byte or insists on
    // valid text would fail.
    const std::string binary = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s.push_back(static_cast<char>(i));
        return s;
    }();
    const std::vector<bool> bools = {true, false};
    // The two limits are the edges of the range check that a stored integer has to pass on the way
    // back.
    const std::vector<int32_t> ints = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    // Values that a detour through short decimal text or a flush to zero would change: the sign of
    // zero, the largest and the smallest float, an infinity.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::infinity(),
                                       1704067200.0f};
    const std::vector<double> doubles = {0.1,
                                         -0.0,
                                         1e300,
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::infinity(),
                                         1704067200.123456};
    // The explicit length 3 keeps the zero byte inside the string, where a plain literal would end
    // at the a. The last entry is 1048576 characters, far more than fits on one database page.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              std::string("a\0b", 3),
                                              binary,
                                              "\xe4\xb8\xad\xf0\x9f\x8e\x88",
                                              std::string(1 << 20, 'x')};

    Settings& s = Settings::instance();
    ASSERT_FALSE(s.isInMemory());
    for (size_t i = 0; i < bools.size(); ++i)
        s.setBool("b" + std::to_string(i), bools[i]);
    for (size_t i = 0; i < ints.size(); ++i)
        s.setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
        s.setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < doubles.size(); ++i)
        s.setDouble("d" + std::to_string(i), doubles[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        s.setString("s" + std::to_string(i), strings[i]);

    Settings& r = reopen();
    ASSERT_FALSE(r.isInMemory());
    // The default is the opposite of the stored value, so a lost key cannot pass by luck. The
    // numeric reads below use 42 for the same reason, as it is not among the values.
    for (size_t i = 0; i < bools.size(); ++i)
        EXPECT_EQ(r.getBool("b" + std::to_string(i), !bools[i]), bools[i]);
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(r.getInt("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bitsOf(r.getFloat("f" + std::to_string(i), 42.0f)), bitsOf(floats[i])) << i;
        EXPECT_EQ(r.kindOf("f" + std::to_string(i)), Kind::Float);
    }
    for (size_t i = 0; i < doubles.size(); ++i) {
        EXPECT_EQ(bitsOf(r.getDouble("d" + std::to_string(i), 42.0)), bitsOf(doubles[i])) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(r.getString("s" + std::to_string(i), "default"), strings[i]) << i;
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.lines("engine").empty()) << logs.lines("engine").front();
}

TEST_F(SettingsTest, AbsentKeysAnswerTheDefaultQuietly) {
    Settings& s = Settings::instance();
    EXPECT_FALSE(s.has("UserDefault_Golds"));
    // An absent key has no kind at all, which is how it differs from a key that holds another
    // kind.
    EXPECT_EQ(s.kindOf("UserDefault_Golds"), std::nullopt);
    EXPECT_TRUE(s.getBool("x", true));
    EXPECT_EQ(s.getInt("x", 100), 100);
    EXPECT_EQ(s.getFloat("x", 2.5f), 2.5f);
    EXPECT_EQ(s.getDouble("x", -3.0), -3.0);
    EXPECT_EQ(s.getString("x", "1_3,2_3,"), "1_3,2_3,");
    // Unlike a read of the wrong kind, a read of an absent key is normal and must log nothing
    // under any tag.
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SettingsTest, FloatStepsOfUnixTimesAreKeptToTheBit) {
    // Times kept as floats change in steps of 128 s near 2024; each step must come back as it went in.
    Settings& s = Settings::instance();
    // The value lies between 2^30 and 2^31, where the 24 significant bits of a float leave a
    // spacing of 2^7 = 128. It is 13313025 * 128, so it is held exactly.
    float t = 1704067200.0f;
    std::vector<float> written;
    for (int i = 0; i < 8; ++i) {
        s.setFloat("UserDefault_OneTimeGiftLastTime" + std::to_string(i), t);
        written.push_back(t);
        // Goes to the very next float, so the eight values are direct neighbours and an error of a
        // single bit would turn one into another.
        t = std::nextafter(t, std::numeric_limits<float>::infinity());
    }
    EXPECT_EQ(written[1] - written[0], 128.0f);
    Settings& r = reopen();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bitsOf(r.getFloat("UserDefault_OneTimeGiftLastTime" + std::to_string(i))),
                  bitsOf(written[i]));
    }
}

TEST_F(SettingsTest, ReadingAnotherKindAnswersTheDefaultAndLogs) {
    Settings& s = Settings::instance();
    s.setInt("UserDefault_Golds", 250);
    EXPECT_EQ(s.getString("UserDefault_Golds", "none"), "none");
    EXPECT_EQ(s.getFloat("UserDefault_Golds", 1.5f), 1.5f);
    EXPECT_FALSE(s.getBool("UserDefault_Golds", false));
    EXPECT_EQ(s.getInt("UserDefault_Golds", 0), 250);  // untouched by the wrong reads
    logs.expectLine("Settings: UserDefault_Golds holds a int, read as a string; answering the default",
                    "engine");
    // One line for each of the three wrong reads and none for the set or the matching read.
    EXPECT_EQ(logs.lines("engine").size(), 3u);
}

TEST_F(SettingsTest, SettingAnotherKindReplacesTheKindAcrossAReopen) {
    Settings& s = Settings::instance();
    s.setInt("k", 7);
    s.setString("k", "seven");
    EXPECT_EQ(s.kindOf("k"), Kind::String);
    EXPECT_TRUE(logs.contains("k changes from int to string", "engine"));
    Settings& r = reopen();
    EXPECT_EQ(r.getString("k"), "seven");
    // The old integer must be gone, not merely hidden: the key now holds a string, so an int read
    // gets its default.
    EXPECT_EQ(r.getInt("k", -1), -1);
    // Comparing with a list of one also proves that the key has a single row. Kind 5 is the number
    // stored for strings.
    EXPECT_EQ(query(storePath(), "SELECT kind FROM kv WHERE key = 'k'"), std::vector<std::string>{"5"});
}

TEST_F(SettingsTest, NaNIsNotStored) {
    Settings& s = Settings::instance();
    s.setFloat("f", 1.5f);
    // The refused set must leave the earlier 1.5 alone, both in memory and in the file. For d,
    // which had no value before, the key must stay absent.
    s.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    s.setDouble("d", std::nan(""));
    EXPECT_EQ(s.getFloat("f"), 1.5f);
    EXPECT_FALSE(s.has("d"));
    EXPECT_TRUE(logs.contains("NaN is not stored (f)", "engine"));
    Settings& r = reopen();
    EXPECT_EQ(r.getFloat("f"), 1.5f);
    EXPECT_FALSE(r.has("d"));
}

TEST_F(SettingsTest, ForeignRowsReadAsTheDefault) {
    // Rows the API never writes: integers out of range, a bool that is no bool, floats beyond float,
    // unknown kinds and wrongly typed values. Text for a string kind is accepted as bytes.
    std::string error;
    // Each entry gives a key, a kind number, a storage type and a value. The rows go in before the
    // store is opened, so the store meets them as a file from elsewhere. The value of big is 2^40,
    // and low is one below the smallest int32.
    ASSERT_TRUE(
        settings_writer::write(storePath(),
                               {"big 2 int:1099511627776", "low 2 int:-2147483649", "odd 1 int:7",
                                "huge 3 real:1e300", "foreign 9 int:1", "nul 2 null:", "typed 3 text:1.5",
                                "textual 5 text:hello", "fine 2 int:-2147483648", "whole 4 int:3"},
                               &error))
        << error;
    Settings& s = Settings::instance();
    ASSERT_FALSE(s.isInMemory());
    EXPECT_EQ(s.getInt("big", 11), 11);
    EXPECT_EQ(s.getInt("low", 11), 11);
    EXPECT_TRUE(s.getBool("odd", true));
    EXPECT_EQ(s.getFloat("huge", 2.0f), 2.0f);
    // An unknown kind, a null and a text under the float kind make the row unreadable, so the key
    // counts as absent and not just as one that answers the default.
    EXPECT_FALSE(s.has("foreign"));
    EXPECT_FALSE(s.has("nul"));
    EXPECT_FALSE(s.has("typed"));
    EXPECT_EQ(s.getString("textual"), "hello");
    // The limit itself is accepted while low, one less, is not, so the range check includes its
    // ends.
    EXPECT_EQ(s.getInt("fine"), std::numeric_limits<int32_t>::min());
    // SQLite may hold a whole number as an integer, so an integer under the double kind is read as
    // 3.0 and not refused.
    EXPECT_EQ(s.getDouble("whole"), 3.0);
    EXPECT_TRUE(logs.contains("out of the int range", "engine"));
    EXPECT_TRUE(logs.contains("skipped the unreadable row foreign", "engine"));
    // A set replaces a foreign row.
    s.setInt("foreign", 5);
    EXPECT_EQ(reopen().getInt("foreign"), 5);
}

// ---- storage ----

TEST_F(SettingsTest, TheFileHasTheKvTableInWalMode) {
    Settings::instance().setBool("UserDefault_Music", true);
    EXPECT_TRUE(exists(storePath()));
    // WAL mode is recorded in the database file, so a second connection reports it as well.
    EXPECT_EQ(query(storePath(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    const auto schema = query(storePath(), "SELECT sql FROM sqlite_master WHERE name = 'kv'");
    ASSERT_EQ(schema.size(), 1u);
    // SQLite keeps the text of the statement, so a change of column, type or even spacing shows up
    // here. Existing files carry this layout, and a change to it needs a way to read them.
    EXPECT_EQ(schema[0],
              "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID");
}

TEST_F(SettingsTest, EachSetIsInTheFileBeforeItReturns) {
    // A second connection sees every set at once, with its kind and storage type: nothing waits for a flush.
    Settings& s = Settings::instance();
    // The expected kind, storage type and value are text because query() answers text.
    struct Case {
        std::function<void()> set;
        std::string key, kind, type, value;
    };
    // The kind numbers 1 to 5 are part of the file format: renumbering them would make stored
    // values read as another kind. Strings are kept as blobs, so their bytes are not taken for
    // text in some encoding.
    const std::vector<Case> cases = {
        {[&] { s.setBool("b", true); }, "b", "1", "integer", "1"},
        {[&] { s.setInt("i", -12); }, "i", "2", "integer", "-12"},
        {[&] { s.setFloat("f", 0.5f); }, "f", "3", "real", "0.5"},
        {[&] { s.setDouble("d", 2.25); }, "d", "4", "real", "2.25"},
        {[&] { s.setString("s", "1_3,"); }, "s", "5", "blob", "1_3,"},
    };
    for (const Case& c : cases) {
        c.set();
        const std::string where = " FROM kv WHERE key = '" + c.key + "'";
        EXPECT_EQ(query(storePath(), "SELECT kind" + where), std::vector<std::string>{c.kind}) << c.key;
        EXPECT_EQ(query(storePath(), "SELECT typeof(value)" + where), std::vector<std::string>{c.type})
            << c.key;
        // The cast turns the blob and the numbers into text alike, so one comparison serves all
        // five kinds.
        EXPECT_EQ(query(storePath(), "SELECT CAST(value AS TEXT)" + where), std::vector<std::string>{c.value})
            << c.key;
    }
}

TEST_F(SettingsTest, AFailedWriteIsLoggedAndTheValueHoldsForTheRun) {
    Settings& s = Settings::instance();
    // This set puts the row in place. The trigger fires on updates only, so it refuses the 500
    // below and leaves the 100 in the file.
    s.setInt("UserDefault_Golds", 100);
    // Another connection makes the file refuse writes of this key.
    query(storePath(),
          "CREATE TRIGGER refuse BEFORE UPDATE ON kv WHEN NEW.key = 'UserDefault_Golds' "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    s.setInt("UserDefault_Golds", 500);
    EXPECT_EQ(s.getInt("UserDefault_Golds"), 500);
    EXPECT_TRUE(logs.contains("Settings: cannot store UserDefault_Golds (refused)", "engine"));
    // The failed write left no transaction open: later writes still land.
    s.setInt("UserDefault_TopLevelId", 9);
    Settings& r = reopen();
    // The 500 held only for the run. The file still has the last value that was stored, and its
    // trigger does not touch other keys, so the 9 is there too.
    EXPECT_EQ(r.getInt("UserDefault_Golds"), 100);
    EXPECT_EQ(r.getInt("UserDefault_TopLevelId"), 9);
}

TEST_F(SettingsTest, InstanceFollowsTheWritableDirectoryAfterReset) {
    Settings::instance().setInt("a", 1);
    const std::string other = roots.base() + "/other";
    engine::Files::instance().setWritableDir(other);
    // Changing the directory does not move a store that is already open; the new path counts from
    // the next instance() after a reset().
    EXPECT_EQ(Settings::instance().getInt("a", -1), 1);  // still the open store
    Settings::reset();
    EXPECT_FALSE(Settings::instance().has("a"));
    EXPECT_TRUE(exists(other + "/settings.sqlite"));
    // Back to the first directory, where the value set at the start must still be found.
    engine::Files::instance().setWritableDir(roots.writableDir());
    EXPECT_EQ(reopen().getInt("a", -1), 1);
}

// ---- damaged stores ----

struct Damage {
    const char* name;
    // Gets the path of the store and leaves something unusable there, with no store left open on
    // it.
    std::function<void(const std::string& path)> apply;
};

// GoogleTest finds this overload by the argument's type and prints the name in failures; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// SettingsTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedStoreTest : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

// A valid store with a few values, closed again.
void writeValidStore() {
    Settings& s = Settings::instance();
    // The values alone come to 200 * 100 = 20000 bytes, so the file spans several pages and there
    // is something to damage behind the first.
    for (int i = 0; i < 200; ++i)
        s.setString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    // Closing the last connection moves the write-ahead log into the main file, so the damage is
    // done to a complete file and not to one whose rows still sit in the log.
    Settings::reset();
}

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreServesDefaults) {
    const std::string path = storePath();
    GetParam().apply(path);
    const bool wasFile = std::filesystem::is_regular_file(path);
    // Read before the open, so the comparison below shows that the failed open and the move
    // changed no byte. A directory cannot be read this way and is only checked for being moved.
    const std::string before = wasFile ? engine::test::TempRoots::readFile(path) : "";

    Settings& s = Settings::instance();
    EXPECT_FALSE(s.isInMemory());
    // Where a valid store was written first, key1 held a hundred b characters. The default shows
    // that the fresh store takes nothing over from the damaged one.
    EXPECT_EQ(s.getString("key1", "default"), "default");
    EXPECT_EQ(s.getInt("UserDefault_TopLevelId", 1), 1);
    EXPECT_TRUE(logs.contains("moved aside as " + path + ".corrupt-1", "engine"));

    const std::string aside = path + ".corrupt-1";
    ASSERT_TRUE(exists(aside));
    if (wasFile) EXPECT_EQ(engine::test::TempRoots::readFile(aside), before);

    // The fresh store keeps what is set from now on.
    s.setInt("UserDefault_TopLevelId", 3);
    EXPECT_EQ(reopen().getInt("UserDefault_TopLevelId", 1), 3);
    // The reopen must accept the fresh store; a second numbered file would mean that it was judged
    // damaged as well.
    EXPECT_FALSE(exists(path + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(Damage{"Garbage",
                             [](const std::string& p) {
                                 engine::test::TempRoots::writeFile(p,
                                                                    std::string(5000, '\x5a') + "not a db");
                             }},
                      Damage{"Empty",
                             [](const std::string& p) { engine::test::TempRoots::writeFile(p, ""); }},
                      Damage{"TruncatedHeader",
                             [](const std::string& p) {
                                 writeValidStore();
                                 // The header of an SQLite file takes 100 bytes, so 60 cut it in
                                 // the middle.
                                 std::filesystem::resize_file(p, 60);
                             }},
                      Damage{"TruncatedPages",
                             [](const std::string& p) {
                                 writeValidStore();
                                 // The header survives and still describes the full size, but the
                                 // pages in the second half are gone.
                                 std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                             }},
                      Damage{"ScribbledPages",
                             [](const std::string& p) {
                                 writeValidStore();
                                 std::string bytes = engine::test::TempRoots::readFile(p);
                                 // Starts 8 bytes into the second page, counting pages of 4096
                                 // bytes, and then hits every seventh byte: 4104, 4111, 4118. The
                                 // first page stays whole, so the file still looks like a database
                                 // and the damage shows only when the later pages are read.
                                 for (size_t i = 4096 + 8; i < bytes.size(); i += 7)
                                     bytes[i] = '\xff';
                                 engine::test::TempRoots::writeFile(p, bytes);
                             }},
                      Damage{"DirectoryInItsPlace",
                             [](const std::string& p) {
                                 // The directory has content, so a plain remove could not clear
                                 // it; it has to be moved as a whole.
                                 std::filesystem::create_directories(p + "/inside");
                                 engine::test::TempRoots::writeFile(p + "/inside/file", "x");
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, CompanionsMoveAsideWithTheStoreAndNumbersGrow) {
    const std::string path = storePath();
    // Number 1 is taken, so the move has to go on to 2 and must not overwrite the earlier file.
    engine::test::TempRoots::writeFile(path + ".corrupt-1", "an earlier casualty");
    engine::test::TempRoots::writeFile(path, "garbage");
    // SQLite looks for its log and index under these names. Left behind, they would sit beside the
    // fresh store as if they were its own.
    engine::test::TempRoots::writeFile(path + "-wal", "stale log");
    engine::test::TempRoots::writeFile(path + "-shm", "stale index");

    Settings& s = Settings::instance();
    EXPECT_FALSE(s.isInMemory());
    EXPECT_EQ(engine::test::TempRoots::readFile(path + ".corrupt-1"), "an earlier casualty");
    EXPECT_EQ(engine::test::TempRoots::readFile(path + ".corrupt-2"), "garbage");
    // The number comes before the companion's ending, so the moved files still fit together by
    // SQLite's naming and could be opened as one database.
    EXPECT_EQ(engine::test::TempRoots::readFile(path + ".corrupt-2-wal"), "stale log");
    EXPECT_EQ(engine::test::TempRoots::readFile(path + ".corrupt-2-shm"), "stale index");
    s.setBool("UserDefault_IsNewPlayer", false);
    // The default is true, so the false can only come from the file.
    EXPECT_FALSE(reopen().getBool("UserDefault_IsNewPlayer", true));
}

TEST_F(SettingsTest, WithoutAUsableDirectoryTheStoreLivesInMemory) {
    struct Case {
        const char* name;
        std::string dir;
    };
    const std::string blocker = roots.base() + "/plain-file";
    engine::test::TempRoots::writeFile(blocker, "not a directory");
    const std::vector<Case> cases = {{"no writable directory", ""},
                                     {"a file where the directory should be", blocker}};
    for (const Case& c : cases) {
        // Cleared for each case, or the line logged by the first would satisfy the check of the
        // second.
        logs.clear();
        std::unique_ptr<Settings> s = Settings::open(c.dir);
        EXPECT_TRUE(s->isInMemory()) << c.name;
        EXPECT_TRUE(logs.contains("values are kept in memory", "engine")) << c.name;
        s->setInt("UserDefault_Golds", 120);
        s->setString("UserDefault_Props", "1_3,");
        EXPECT_EQ(s->getInt("UserDefault_Golds"), 120) << c.name;
        EXPECT_EQ(s->getString("UserDefault_Props"), "1_3,") << c.name;
    }
    // The file in the way belongs to someone else and must be neither replaced nor moved.
    EXPECT_EQ(engine::test::TempRoots::readFile(blocker), "not a directory");
}

TEST_F(SettingsTest, ABusyStoreIsLeftAloneAndServedFromMemory) {
    Settings::instance().setInt("UserDefault_Golds", 300);
    Settings::reset();
    // Another connection holds the write lock across our whole open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode, set
    // before it, shuts readers out too.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    Settings& s = Settings::instance();
    EXPECT_TRUE(s.isInMemory());
    EXPECT_TRUE(logs.contains("is in use", "engine"));
    // A lock held by another connection says nothing about the file's health, so the file must not
    // be moved aside.
    EXPECT_FALSE(exists(storePath() + ".corrupt-1"));
    // The lock has to go before the reopen, which would otherwise end up in memory again.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(reopen().getInt("UserDefault_Golds"), 300);
}

// ---- faults that are not damage ----

// Errors that stop an open without the file being damaged: its values are read where they can be, the
// file stays where it is, sets wait in memory, and nothing is left that a later launch would read.
class StoreFaultTest : public SettingsTest {
protected:
    // The player's progress in the writable directory, closed again.
    void writeProgress() {
        // The store closes when s leaves the scope, so a later open finds a finished file and no
        // open connection.
        auto s = engine::SqliteSettings::open(roots.writableDir());
        s->setInt("UserDefault_TopLevelId", 3);
        s->setInt("UserDefault_Golds", 250);
    }
    // Only stores opened under this VFS name meet the faults, so the setup and the later launch
    // work normally while a fault is switched on.
    std::unique_ptr<engine::SqliteSettings> openFaulty() {
        return engine::SqliteSettings::open(roots.writableDir(), engine::test::FailingVfs::kName);
    }
    // A plain store on the same directory, as the next launch would open it.
    std::unique_ptr<engine::SqliteSettings> openPlain() {
        return engine::SqliteSettings::open(roots.writableDir());
    }
    // The names in the writable directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(roots.writableDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    size_t errorLines() const {
        size_t n = 0;
        // Counts errors under any tag. Lines of other levels are left out, so they do not disturb
        // the checks for a single error.
        for (const engine::log::Record& r : logs.records())
            n += r.level == engine::log::Level::Error ? 1 : 0;
        return n;
    }

    // Declared last in the fixture and so destroyed first. The stores are locals of the test
    // bodies and are closed by then, so none outlives the VFS it was opened with.
    engine::test::FailingVfs vfs;
};

struct Fault {
    const char* name;
    bool storeBefore;  // the player's progress is on file before the open
    std::function<void(engine::test::FailingVfs::Faults&)> apply;
    const char* message;     // in the one error line the open logs
    bool valuesRead;         // the open answers the stored progress
    bool storesOnceCleared;  // a set after the fault has gone stores what waited
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

class StoreFaultCaseTest : public StoreFaultTest, public ::testing::WithParamInterface<Fault> {};

// Runs each fault through three stages: a store opened while the fault is on, the same store after
// the fault has gone, and a new store as the next launch would open it.
TEST_P(StoreFaultCaseTest, LeavesTheFileAndLosesNothingStored) {
    const Fault& fault = GetParam();
    if (fault.storeBefore) writeProgress();
    // Taken after the setup and before the fault, so a log, index or journal left by the failed
    // open would show up as an extra name.
    const std::vector<std::string> before = files();
    fault.apply(vfs.faults());

    std::unique_ptr<engine::SqliteSettings> s = openFaulty();
    EXPECT_TRUE(s->isInMemory());
    EXPECT_TRUE(logs.contains(fault.message, "engine")) << fault.message;
    // The stored level is 3 and the default 1, so the result tells whether the file was read.
    EXPECT_EQ(s->getInt("UserDefault_TopLevelId", 1), fault.valuesRead ? 3 : 1);
    // Sets hold for the run and log nothing more than the open did.
    s->setInt("UserDefault_Golds", 300);
    s->setInt("UserDefault_PlayWinTimes", 2);
    EXPECT_EQ(s->getInt("UserDefault_Golds"), 300);
    // The one line comes from the open. A set that can only wait must not repeat it, or a full
    // disk would flood the log.
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_FALSE(logs.contains("moved aside", "engine"));
    EXPECT_EQ(files(), before) << "nothing made, moved or removed";

    // The fault goes away during the run.
    vfs.faults() = {};
    // Clearing the fault stores nothing by itself; this set gives the store its occasion to try
    // the file again and to take the waiting values along.
    s->setInt("UserDefault_ClickExitTimes", 1);
    EXPECT_EQ(s->isInMemory(), !fault.storesOnceCleared);
    s.reset();
    std::unique_ptr<engine::SqliteSettings> next = openPlain();
    EXPECT_FALSE(next->isInMemory());
    const bool stored = fault.storesOnceCleared;
    EXPECT_EQ(next->getInt("UserDefault_TopLevelId", 1), fault.storeBefore ? 3 : 1);
    // With FullDisk the waiting 300 reaches the file once there is room. With ReadsFail the 250 on
    // file stays, because the run never saw it and must not replace it.
    EXPECT_EQ(next->getInt("UserDefault_Golds", 100), stored ? 300 : fault.storeBefore ? 250 : 100);
    EXPECT_EQ(next->getInt("UserDefault_PlayWinTimes"), stored ? 2 : 0);
    EXPECT_EQ(next->getInt("UserDefault_ClickExitTimes"), stored ? 1 : 0);
    EXPECT_FALSE(exists(storePath() + ".corrupt-1"));
}

// The two flags at the end of a row follow from what is on file. A store that can be read but not
// written gives its values and later takes the sets. One that cannot be read gives nothing and is
// not written. A fresh store has nothing to read, but also nothing to lose, so the sets are stored
// later.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultCaseTest,
    ::testing::Values(
        Fault{"FullDisk", true, [](auto& f) { f.diskFull = true; }, "cannot be written", true, true},
        Fault{"ReadOnlyDirectory", true, [](auto& f) { f.readOnlyDirectory = true; }, "cannot be written",
              true, true},
        // What cannot be read is never written over: the run's values were not the player's.
        Fault{"ReadsFail", true, [](auto& f) { f.failReads = true; }, "cannot read", false, false},
        Fault{"OpensFail", true, [](auto& f) { f.failOpens = true; }, "cannot read", false, false},
        Fault{"FreshStoreOnAFullDisk", false, [](auto& f) { f.diskFull = true; }, "cannot create", false,
              true},
        Fault{"FreshStoreWithoutSyncs", false, [](auto& f) { f.failSyncs = true; }, "cannot create", false,
              true},
        Fault{"FreshStoreWithoutOpens", false, [](auto& f) { f.failOpens = true; }, "cannot create", false,
              true}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(StoreFaultTest, ADiskThatFillsDuringTheRunKeepsTheSetsUntilItHasRoom) {
    writeProgress();
    std::unique_ptr<engine::SqliteSettings> s = openFaulty();
    ASSERT_FALSE(s->isInMemory());
    vfs.faults().diskFull = true;
    // Enough to outgrow the log's pages.
    for (int i = 0; i < 20; ++i)
        s->setString("UserDefault_Stars", std::string(4000 + i, 'x'));
    s->setInt("UserDefault_TopLevelId", 4);
    // Makes sure that the fault really struck; otherwise the checks below could pass without a
    // single refused write.
    EXPECT_GT(vfs.refusedWrites(), 0);
    // Waiting values count by key and not by set: the refused strings share one key, and the level
    // is the second.
    EXPECT_EQ(s->waitingWrites(), 2u);
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_TRUE(logs.contains("changes are kept in memory until they can be stored", "engine"));

    vfs.faults().diskFull = false;
    // This set brings a third key, and all three are stored together, which is the number in the
    // log line.
    s->setInt("UserDefault_Golds", 260);
    EXPECT_EQ(s->waitingWrites(), 0u);
    EXPECT_TRUE(logs.contains("Settings: stored 3 values kept in memory", "engine"));
    s.reset();
    std::unique_ptr<engine::SqliteSettings> next = openPlain();
    EXPECT_EQ(next->getInt("UserDefault_TopLevelId"), 4);
    EXPECT_EQ(next->getInt("UserDefault_Golds"), 260);
    // The last round has i = 19, so the string is 4000 + 19 characters long. The newest value of a
    // key is the one that waits.
    EXPECT_EQ(next->getString("UserDefault_Stars"), std::string(4019, 'x'));
}

TEST_F(StoreFaultTest, ASetWhoseSyncFailsWaitsForTheNextOne) {
    writeProgress();
    std::unique_ptr<engine::SqliteSettings> s = openFaulty();
    ASSERT_FALSE(s->isInMemory());
    vfs.faults().failSyncs = true;
    s->setInt("UserDefault_TopLevelId", 5);
    EXPECT_GT(vfs.refusedSyncs(), 0);
    // A write whose sync failed may be lost with the power, so it counts as not stored although
    // its bytes may have reached the file.
    EXPECT_EQ(s->waitingWrites(), 1u);
    EXPECT_TRUE(logs.contains("Settings: cannot store UserDefault_TopLevelId", "engine"));
    vfs.faults() = {};
    // Setting another key is enough to store the waiting level along with it.
    s->setInt("UserDefault_Golds", 240);
    s.reset();
    std::unique_ptr<engine::SqliteSettings> next = openPlain();
    EXPECT_EQ(next->getInt("UserDefault_TopLevelId"), 5);
    EXPECT_EQ(next->getInt("UserDefault_Golds"), 240);
}

TEST_F(StoreFaultTest, ADamagedStoreOnAFullDiskLeavesNoEmptyStoreBehind) {
    engine::test::TempRoots::writeFile(storePath(), std::string(5000, 'z'));
    vfs.faults().diskFull = true;
    std::unique_ptr<engine::SqliteSettings> s = openFaulty();
    EXPECT_TRUE(s->isInMemory());
    // Moving is a rename and needs no room for data, so it works on the full disk where making a
    // new file does not.
    EXPECT_TRUE(logs.contains("moved aside as " + storePath() + ".corrupt-1", "engine"));
    EXPECT_TRUE(logs.contains("cannot make a fresh store", "engine"));
    // A half-made store has to be removed again, or the next launch would find it and take it for
    // the player's.
    EXPECT_EQ(files(), std::vector<std::string>{"settings.sqlite.corrupt-1"});
    s->setInt("UserDefault_TopLevelId", 2);
    vfs.faults() = {};
    // With the fault gone, this set makes the fresh store and puts the waiting level into it too.
    s->setInt("UserDefault_Golds", 90);
    s.reset();
    std::unique_ptr<engine::SqliteSettings> next = openPlain();
    EXPECT_EQ(next->getInt("UserDefault_TopLevelId"), 2);
    EXPECT_EQ(next->getInt("UserDefault_Golds"), 90);
}

TEST_F(StoreFaultTest, ALinkToAMissingFileIsLeftAndNothingIsMadeThroughIt) {
    const std::string target = roots.base() + "/card/settings.sqlite";
    // The first target lies in a directory that does not exist, the second in one that does. Only
    // the second could be made by simply opening the link, so both are tried.
    for (const std::string& to : {target, roots.base() + "/elsewhere.sqlite"}) {
        logs.clear();
        // On the second round this takes away the link of the first; create_symlink fails when the
        // name is taken.
        std::filesystem::remove(storePath());
        std::filesystem::create_symlink(to, storePath());
        std::unique_ptr<engine::SqliteSettings> s = openPlain();
        EXPECT_TRUE(s->isInMemory());
        EXPECT_TRUE(logs.contains("links to a missing file; it is left as it is", "engine"));
        s->setInt("UserDefault_TopLevelId", 2);
        EXPECT_EQ(s->getInt("UserDefault_TopLevelId"), 2);
        s.reset();
        EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
        // is_symlink looks at the link itself while exists follows it, so the two checks together
        // say that the link stays and its target was not made.
        EXPECT_FALSE(exists(to));
        EXPECT_EQ(files(), std::vector<std::string>{"settings.sqlite"});
    }
    // Once the storage is back, the store behind the link is read.
    std::filesystem::create_directories(roots.base() + "/card");
    // The loop ended with a link to the other target, so it has to be made anew.
    std::filesystem::remove(storePath());
    std::filesystem::create_symlink(target, storePath());
    {
        // Written straight into the directory behind the link and closed at the end of the block,
        // so the last check reads through the link alone.
        auto real = engine::SqliteSettings::open(roots.base() + "/card");
        real->setInt("UserDefault_TopLevelId", 6);
    }
    EXPECT_EQ(openPlain()->getInt("UserDefault_TopLevelId"), 6);
}

}  // namespace
