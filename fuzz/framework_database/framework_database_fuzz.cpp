// Opens the framework's database (cc::SQLInstance) over arbitrary file bytes, then loads, reads and
// flushes its two-key store: no crash, no leak, and a database that passed its check keeps a flush.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../common/file_input.h"
#include "engine/services/files.h"
#include "orvCore/component/service/KVStorage2D.h"
#include "orvCore/component/service/SQLInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::workDir("orv-fuzz-framework-db");
    engine::Files::instance().setWritableDir(dir);
    fuzz::writeInput(dir, cc::SQLInstance::kFileName, data, size);
    cc::SQLInstance::destroyInstance();
    cc::SQLInstance* instance = cc::SQLInstance::getInstance();
    cc::KVStorage2D store(instance->database());
    store.load();
    for (uint32_t k = 0; k < 4; ++k) {
        (void)store.getString(k, k);
        (void)store.getInt(k, 1);
        (void)store.getFloat(1, k);
        (void)store.kindOf(k, 0);
    }
    store.setInt(7, 7, 42);
    const bool flushed = store.flush();
    if (!instance->isInMemory() && flushed && store.getInt(7, 7) != 42) abort();
    cc::SQLInstance::destroyInstance();
    return 0;
}
