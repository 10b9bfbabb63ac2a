// SqliteSettings: the settings store kept in one SQLite file, mirrored in memory.
//
// Opening reads every row into a map; gets answer from the map; each set updates the map and upserts
// its row in its own transaction before returning. A file that will not open, is not a database or
// fails its check is moved aside (with its companions) as "<file>.corrupt-<n>" and a fresh store is
// made; when that fails too the store lives in memory for the run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettings final : public Settings {
public:
    // Opens (or creates) "settings.sqlite" in dir; an empty dir gives an in-memory store.
    static std::unique_ptr<SqliteSettings> open(const std::string& dir);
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
    bool isInMemory() const override { return db_ == nullptr; }

    // The store's file ("" in memory).
    const std::string& path() const { return path_; }
    size_t size() const { return values_.size(); }

private:
    struct Value {
        Kind kind = Kind::Int;
        int64_t integer = 0;  // Bool and Int
        double real = 0.0;    // Float and Double
        std::string bytes;    // String
    };

    // Why an open failed: a busy file is left alone, anything else is moved aside.
    enum class OpenResult { Ok, Damaged, Busy };

    SqliteSettings() = default;
    OpenResult openFile(const std::string& path, std::string& reason);
    bool loadRows(std::string& reason);
    bool prepareStatements();
    void closeFile();

    // The stored value of key when it has the kind asked for; logs a mismatch.
    const Value* find(const std::string& key, Kind kind);
    void store(const std::string& key, Value value);
    bool writeRow(const std::string& key, const Value& value, std::string& error);

    std::map<std::string, Value> values_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace engine
