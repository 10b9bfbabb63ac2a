// cc::KVStorage2D: a key-value store keyed by two unsigned 32-bit integers, with string, integer,
// unsigned, float and bool values. Values live in memory; flush() writes the changes since the last
// flush to one table of an SQLite database, as batched insert-or-replace and delete statements
// inside one transaction:
//   kv_storage_2d(key0 BLOB, key1 BLOB, value BLOB, PRIMARY KEY (key0, key1))
// A key is 4 bytes big-endian; a value is one kind byte followed by its payload (strings as they are,
// numbers 4 bytes big-endian, bools 1 byte). Rows that do not decode are skipped when loading.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "orvCore/component/service/SQLite.h"

namespace cc {

class KVStorage2D {
public:
    enum class Kind : uint8_t { String = 1, Int = 2, Unsigned = 3, Float = 4, Bool = 5 };

    struct Value {
        Kind kind = Kind::Int;
        std::string text;   // String
        uint32_t bits = 0;  // Int, Unsigned and Float as their 32 bits; Bool as 0 or 1
        bool operator==(const Value&) const = default;
    };

    // Uses (but does not own) the database; the table is made when it is missing.
    explicit KVStorage2D(SQLite& database);

    // Reads the table into memory, replacing what is held; pending changes are dropped. False when the
    // table cannot be read (the store is then empty).
    bool load();
    // Writes the pending changes in one transaction. On failure nothing is written (rolled back) and
    // the changes stay pending.
    bool flush();
    size_t pendingChanges() const { return pending_.size(); }
    size_t size() const { return values_.size(); }

    bool has(uint32_t key0, uint32_t key1) const;
    std::optional<Kind> kindOf(uint32_t key0, uint32_t key1) const;
    // A missing key or one of another kind answers the default.
    std::string getString(uint32_t key0, uint32_t key1, const std::string& defaultValue = "") const;
    int32_t getInt(uint32_t key0, uint32_t key1, int32_t defaultValue = 0) const;
    uint32_t getUnsigned(uint32_t key0, uint32_t key1, uint32_t defaultValue = 0) const;
    float getFloat(uint32_t key0, uint32_t key1, float defaultValue = 0.0f) const;
    bool getBool(uint32_t key0, uint32_t key1, bool defaultValue = false) const;

    void setString(uint32_t key0, uint32_t key1, const std::string& value);
    void setInt(uint32_t key0, uint32_t key1, int32_t value);
    void setUnsigned(uint32_t key0, uint32_t key1, uint32_t value);
    void setFloat(uint32_t key0, uint32_t key1, float value);
    void setBool(uint32_t key0, uint32_t key1, bool value);
    void remove(uint32_t key0, uint32_t key1);

    // The stored forms (for the table and for readers of outside bytes).
    static std::string encodeKey(uint32_t key);
    static std::optional<uint32_t> decodeKey(std::string_view bytes);
    static std::string encodeValue(const Value& value);
    static std::optional<Value> decodeValue(std::string_view bytes);

private:
    using Key = std::pair<uint32_t, uint32_t>;
    const Value* find(uint32_t key0, uint32_t key1, Kind kind) const;
    void set(uint32_t key0, uint32_t key1, Value value);
    bool ensureTable();

    SQLite& db_;
    std::map<Key, Value> values_;
    std::map<Key, std::optional<Value>> pending_;  // nothing: delete
};

}  // namespace cc
