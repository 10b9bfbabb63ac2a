// SqliteSettings: the settings store kept in one SQLite file, mirrored in memory.
//
// Opening reads every row into a map; gets answer from the map; each set updates the map and upserts
// its row in its own transaction before returning.
//
// Only a file that is not a database, or fails its check, is damaged: it is moved aside (with its
// companions) as "<file>.corrupt-<n>" and a fresh store is made. Anything else that stops an open
// (a full disk, an I/O error, a busy, read-only or missing directory, a link to a missing file)
// leaves the file where it is, and no launch leaves a file behind that would shadow it:
// - when the file can still be read (read-only if need be), its values are loaded and sets that
//   cannot be stored are kept in memory; each later set tries again, and the first that can store
//   writes every value kept waiting;
// - when it cannot be read, the run keeps its values in memory only and never writes to the file,
//   so the next launch finds it as it was.
// Both are logged once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/services/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettings final : public Settings {
public:
    // Opens (or creates) "settings.sqlite" in dir; an empty dir gives an in-memory store. vfs names
    // the SQLite file system to use (null: the default one; tests inject faults through their own).
    static std::unique_ptr<SqliteSettings> open(const std::string& dir, const char* vfs = nullptr);
    // A store that keeps its values only in memory.
    static std::unique_ptr<SqliteSettings> inMemory();

    ~SqliteSettings() override;

    bool getBool(const std::string& key, bool defaultValue = false) override;
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) override;
    double getDouble(const std::string& key, double defaultValue = 0.0) override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") override;

    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setDouble(const std::string& key, double value) override;
    void setString(const std::string& key, const std::string& value) override;

    bool has(const std::string& key) override;
    std::optional<Kind> kindOf(const std::string& key) override;
    // True while sets are not stored in a file (none usable, or it cannot be written just now).
    bool isInMemory() const override { return db_ == nullptr || !writable_; }

    // The store's file while one is open ("" otherwise).
    const std::string& path() const { return path_; }
    size_t size() const { return values_.size(); }
    // Keys set but not stored yet (kept in memory until a set can store them).
    size_t waitingWrites() const { return waiting_.size(); }

private:
    struct Value {
        Kind kind = Kind::Int;
        int64_t integer = 0;  // Bool and Int
        double real = 0.0;    // Float and Double
        std::string bytes;    // String
    };

    // How an open went: damaged files are moved aside, unavailable ones are left as they are.
    enum class OpenResult { Ok, Damaged, Unavailable };
    enum class Access { ReadWrite, ReadOnly, Immutable };

    SqliteSettings() = default;
    OpenResult openFile(const std::string& path, Access access, bool readRows, std::string& reason,
                        int& code);
    bool loadRows(std::string& reason, int& code);
    bool prepareStatements();
    void closeFile();

    // The stored value of key when it has the kind asked for; logs a mismatch.
    const Value* find(const std::string& key, Kind kind);
    void store(const std::string& key, Value value);
    // Writes every waiting key in one transaction; false when the file takes none of them.
    bool writeWaiting(std::string& error);
    // Opens the file for writing again, keeping the values in memory.
    bool reopenForWriting(std::string& error);
    enum class RowResult { Stored, Refused, Failed };
    RowResult writeRow(const std::string& key, const Value& value, std::string& error);

    std::map<std::string, Value> values_;
    std::set<std::string> waiting_;
    std::string path_;
    // The file that sets may store into once it can be written: its values are the ones in memory
    // (or it did not exist). Empty when this run must never write one.
    std::string target_;
    const char* vfs_ = nullptr;
    bool writable_ = false;
    bool failing_ = false;  // the last attempt to store failed (logged once per run of failures)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace engine
