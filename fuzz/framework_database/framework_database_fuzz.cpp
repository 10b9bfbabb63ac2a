// Opens the framework's database (cc::SQLInstance) over arbitrary file bytes, then loads, reads and
// flushes its two-key store: no crash, no leak, and a database that passed its check keeps a flush.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/service/KVStorage2D.h"
#include "orvCore/component/service/SQLInstance.h"

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/orv-fuzz-framework-db-XXXXXX";
        const char* made = mkdtemp(pattern);
        engine::log::setSink([](const engine::log::Record&) {});
        engine::Files::instance().setWritableDir(made ? made : "/tmp");
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = workDir();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    if (FILE* f = std::fopen((dir + "/" + cc::SQLInstance::kFileName).c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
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
