// Any row bytes decode to nothing or to a value whose stored form is exactly those bytes; loading a
// table of such rows keeps exactly the rows that decode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/log.h"
#include "orvCore/component/service/KVStorage2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setMinimumLevel(engine::log::Level::Error);
        return true;
    }();
    (void)quiet;
    using cc::KVStorage2D;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const auto value = KVStorage2D::decodeValue(bytes)) {
        if (KVStorage2D::encodeValue(*value) != bytes) __builtin_trap();
    }
    if (const auto key = KVStorage2D::decodeKey(bytes)) {
        if (KVStorage2D::encodeKey(*key) != bytes) __builtin_trap();
    }

    // The same bytes as the key and value blobs of a row, split at the first byte's count.
    const size_t split = size ? static_cast<size_t>(data[0]) % (size + 1) : 0;
    const std::string_view key0 = bytes.substr(0, split);
    const std::string_view value = bytes.substr(split);
    cc::SQLite db;
    if (!db.open("")) return 0;
    KVStorage2D store(db);
    if (!store.load()) __builtin_trap();
    cc::SQLite::Statement insert = db.prepare("INSERT INTO kv_storage_2d VALUES (?, ?, ?)");
    insert.bindBlob(1, key0);
    insert.bindBlob(2, KVStorage2D::encodeKey(1));
    insert.bindBlob(3, value);
    insert.step();
    insert = cc::SQLite::Statement();
    KVStorage2D reread(db);
    if (!reread.load()) __builtin_trap();
    const bool readable = KVStorage2D::decodeKey(key0) && KVStorage2D::decodeValue(value);
    if (reread.size() != (readable ? 1u : 0u)) __builtin_trap();
    return 0;
}
