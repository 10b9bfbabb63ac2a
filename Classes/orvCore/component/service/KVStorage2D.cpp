/*
 * Keeps typed values in a map in memory and carries them to and from an SQLite table as small byte
 * strings. load fills the map from the table; the getters answer from the map alone. Each set or
 * remove changes the map at once and also records the key's latest state in a second map of
 * pending changes. flush replays that second map in one transaction and empties it only after the
 * commit, so a failed flush can be repeated.
 */
#include "orvCore/component/service/KVStorage2D.h"

#include <cstring>

#include "engine/services/log.h"

namespace cc {

namespace {

// Each cast keeps the low eight bits of the shifted number, so 0x01020304 is appended as the bytes
// 01 02 03 04.
void putU32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The caller must supply at least four bytes, as no length is checked here. Going through unsigned
// char stops a byte such as 0x80 from being sign-extended over the higher bits.
uint32_t getU32(std::string_view in) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(in[i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Copying the bytes is the defined way to see a float's bits; the number is not converted, so
// getFloat gets back the same bits.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

KVStorage2D::KVStorage2D(SQLite& database) : db_(database) {}

std::string KVStorage2D::encodeKey(uint32_t key) {
    std::string out;
    putU32(out, key);
    return out;
}

// The exact length is required, which also meets the precondition of getU32.
std::optional<uint32_t> KVStorage2D::decodeKey(std::string_view bytes) {
    if (bytes.size() != 4) return std::nullopt;
    return getU32(bytes);
}

// The kind byte comes first so that decodeValue knows how to read the rest. The integer -1 becomes
// 02 FF FF FF FF and true becomes 05 01.
std::string KVStorage2D::encodeValue(const Value& value) {
    std::string out(1, static_cast<char>(value.kind));
    switch (value.kind) {
        case Kind::String:
            out += value.text;
            break;
        case Kind::Bool:
            out.push_back(value.bits ? 1 : 0);
            break;
        case Kind::Int:
        case Kind::Unsigned:
        case Kind::Float:
            putU32(out, value.bits);
            break;
    }
    return out;
}

std::optional<KVStorage2D::Value> KVStorage2D::decodeValue(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    Value value;
    const std::string_view payload = bytes.substr(1);
    switch (static_cast<unsigned char>(bytes[0])) {
        case static_cast<unsigned char>(Kind::String):
            // A string may have any length, even none: the single byte 01 decodes to an empty
            // string.
            value.kind = Kind::String;
            value.text = std::string(payload);
            return value;
        case static_cast<unsigned char>(Kind::Bool):
            // Only the bytes 0 and 1 are accepted, so a decoded bool has the same bits as one made
            // by setBool.
            if (payload.size() != 1 || static_cast<unsigned char>(payload[0]) > 1) return std::nullopt;
            value.kind = Kind::Bool;
            value.bits = static_cast<uint32_t>(payload[0]);
            return value;
        case static_cast<unsigned char>(Kind::Int):
        case static_cast<unsigned char>(Kind::Unsigned):
        case static_cast<unsigned char>(Kind::Float):
            if (payload.size() != 4) return std::nullopt;
            value.kind = static_cast<Kind>(bytes[0]);
            value.bits = getU32(payload);
            return value;
        default:
            return std::nullopt;
    }
}

bool KVStorage2D::ensureTable() {
    return db_.execute(
        "CREATE TABLE IF NOT EXISTS kv_storage_2d (key0 BLOB, key1 BLOB, value BLOB, PRIMARY KEY (key0, "
        "key1))");
}

// Both maps are emptied before the database is touched, so flush first if unsaved changes matter.
bool KVStorage2D::load() {
    values_.clear();
    pending_.clear();
    if (!ensureTable()) return false;
    SQLite::Statement select = db_.prepare("SELECT key0, key1, value FROM kv_storage_2d");
    if (!select.valid()) return false;
    size_t skipped = 0;
    // Declared outside the loop because its last value tells a finished read from one that stopped
    // with an error.
    SQLite::Statement::Step step;
    while ((step = select.step()) == SQLite::Statement::Step::Row) {
        const auto key0 = decodeKey(select.columnBlob(0));
        const auto key1 = decodeKey(select.columnBlob(1));
        auto value = decodeValue(select.columnBlob(2));
        if (!key0 || !key1 || !value) {
            // One undecodable row does not end the load; it is left out of memory and stays in the
            // table.
            ++skipped;
            continue;
        }
        values_[{*key0, *key1}] = std::move(*value);
    }
    if (skipped) engine::log::debug("KVStorage2D: %d unreadable rows skipped", static_cast<int>(skipped));
    if (step == SQLite::Statement::Step::Error) {
        engine::log::debug("KVStorage2D: reading stopped: %s", db_.errorMessage());
        return false;
    }
    return true;
}

bool KVStorage2D::flush() {
    if (pending_.empty()) return true;
    if (!ensureTable() || !db_.begin()) return false;
    SQLite::Statement upsert =
        db_.prepare("INSERT OR REPLACE INTO kv_storage_2d (key0, key1, value) VALUES (?, ?, ?)");
    SQLite::Statement erase = db_.prepare("DELETE FROM kv_storage_2d WHERE key0 = ? AND key1 = ?");
    bool ok = upsert.valid() && erase.valid();
    // The condition on ok ends the loop at the first statement that fails, and the commit below is
    // then not tried.
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, change] = *it;
        // An empty change means the key was removed, so it goes to the delete statement, which has
        // two parameters instead of three.
        SQLite::Statement& statement = change ? upsert : erase;
        // The two statements are reused for all changes, and SQLite accepts new bindings only
        // after a stepped statement has been reset.
        statement.reset();
        ok = statement.bindBlob(1, encodeKey(key.first)) && statement.bindBlob(2, encodeKey(key.second)) &&
             (!change || statement.bindBlob(3, encodeValue(*change))) &&
             statement.step() == SQLite::Statement::Step::Done;
    }
    // Statements end before the transaction does.
    upsert = SQLite::Statement();
    erase = SQLite::Statement();
    if (ok && db_.commit()) {
        // Cleared only once the commit has succeeded; until then these entries are the only record
        // of what is still to be written.
        pending_.clear();
        return true;
    }
    engine::log::debug("KVStorage2D: flush failed, %d changes kept: %s", static_cast<int>(pending_.size()),
                       db_.errorMessage());
    db_.rollback();
    return false;
}

bool KVStorage2D::has(uint32_t key0, uint32_t key1) const {
    return values_.count({key0, key1}) > 0;
}

std::optional<KVStorage2D::Kind> KVStorage2D::kindOf(uint32_t key0, uint32_t key1) const {
    const auto it = values_.find({key0, key1});
    if (it == values_.end()) return std::nullopt;
    return it->second.kind;
}

// Gives null for a missing key and for another kind alike, so after setInt(1, 2, 5) the call
// getUnsigned(1, 2, 9) answers 9. The pointer refers into values_ and is good only until that
// entry is erased.
const KVStorage2D::Value* KVStorage2D::find(uint32_t key0, uint32_t key1, Kind kind) const {
    const auto it = values_.find({key0, key1});
    return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

std::string KVStorage2D::getString(uint32_t key0, uint32_t key1, const std::string& defaultValue) const {
    const Value* v = find(key0, key1, Kind::String);
    return v ? v->text : defaultValue;
}

int32_t KVStorage2D::getInt(uint32_t key0, uint32_t key1, int32_t defaultValue) const {
    const Value* v = find(key0, key1, Kind::Int);
    // Undoes the cast made by setInt: -1 is held as 4294967295 and comes back as -1.
    return v ? static_cast<int32_t>(v->bits) : defaultValue;
}

uint32_t KVStorage2D::getUnsigned(uint32_t key0, uint32_t key1, uint32_t defaultValue) const {
    const Value* v = find(key0, key1, Kind::Unsigned);
    return v ? v->bits : defaultValue;
}

float KVStorage2D::getFloat(uint32_t key0, uint32_t key1, float defaultValue) const {
    const Value* v = find(key0, key1, Kind::Float);
    if (!v) return defaultValue;
    float f;
    std::memcpy(&f, &v->bits, sizeof f);
    return f;
}

bool KVStorage2D::getBool(uint32_t key0, uint32_t key1, bool defaultValue) const {
    const Value* v = find(key0, key1, Kind::Bool);
    return v ? v->bits != 0 : defaultValue;
}

// The copy has to come before the move, or values_ would receive an emptied string. Since pending_
// holds one entry per key, three sets of a key before a flush cost one write.
void KVStorage2D::set(uint32_t key0, uint32_t key1, Value value) {
    values_[{key0, key1}] = value;
    pending_[{key0, key1}] = std::move(value);
}

void KVStorage2D::setString(uint32_t key0, uint32_t key1, const std::string& value) {
    set(key0, key1, Value{Kind::String, value, 0});
}

void KVStorage2D::setInt(uint32_t key0, uint32_t key1, int32_t value) {
    set(key0, key1, Value{Kind::Int, "", static_cast<uint32_t>(value)});
}

void KVStorage2D::setUnsigned(uint32_t key0, uint32_t key1, uint32_t value) {
    set(key0, key1, Value{Kind::Unsigned, "", value});
}

void KVStorage2D::setFloat(uint32_t key0, uint32_t key1, float value) {
    set(key0, key1, Value{Kind::Float, "", floatBits(value)});
}

void KVStorage2D::setBool(uint32_t key0, uint32_t key1, bool value) {
    set(key0, key1, Value{Kind::Bool, "", value ? 1u : 0u});
}

// The deletion is recorded even when the key is not in memory, because the table may hold a row
// that load skipped. It also replaces an unsaved set of the same key.
void KVStorage2D::remove(uint32_t key0, uint32_t key1) {
    values_.erase({key0, key1});
    pending_[{key0, key1}] = std::nullopt;
}

}  // namespace cc
