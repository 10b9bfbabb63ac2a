// Settings: the typed key-value store that keeps all player progress.
//
// Stored in "settings.sqlite" in the writable directory (WAL, synchronous=NORMAL), one row per key
// in kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID, read into memory at
// open. Every set updates memory and upserts its row before returning; there is no flush and nothing
// is saved at exit. A read of another kind answers the default (logged); a set of another kind
// replaces the kind (logged). NaN is not stored (logged, the old value stays). A file that is not a
// database or fails its check is moved aside as "settings.sqlite.corrupt-<n>" and a fresh one is made. A
// full disk, an I/O error, a busy or read-only file leaves the file as it is: its values are read when they
// can be, and sets wait in memory until one can be stored (sqlite_settings.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Settings {
public:
    enum class Kind : int { Bool = 1, Int = 2, Float = 3, Double = 4, String = 5 };

    static constexpr const char* kFileName = "settings.sqlite";

    // The store of the writable directory of Files::instance(), opened on first use.
    static Settings& instance();
    // Closes the current store; the next instance() opens the store of the (possibly new) writable dir.
    static void reset();
    // Installs a store as the instance and answers the previous one (null: the next instance() opens
    // the store of the writable directory). For the context and tests.
    static std::unique_ptr<Settings> install(std::unique_ptr<Settings> next);
    // Opens the store kept in dir ("settings.sqlite"), standalone; an empty dir gives an in-memory store.
    static std::unique_ptr<Settings> open(const std::string& dir);

    virtual ~Settings() = default;

    virtual bool getBool(const std::string& key, bool defaultValue = false) = 0;
    virtual int32_t getInt(const std::string& key, int32_t defaultValue = 0) = 0;
    virtual float getFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual double getDouble(const std::string& key, double defaultValue = 0.0) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue = "") = 0;

    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setDouble(const std::string& key, double value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    virtual bool has(const std::string& key) = 0;
    // The kind a key is stored with, or nothing when absent.
    virtual std::optional<Kind> kindOf(const std::string& key) { return std::nullopt; }
    // True when the store lives in memory only (no usable file).
    virtual bool isInMemory() const = 0;
};

}  // namespace engine
