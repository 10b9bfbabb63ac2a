// Opens a settings store from arbitrary file bytes: it must open (or move the file aside and start
// fresh), answer every kind of read, and take a write, without a crash or a leak.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/orv-fuzz-settings-XXXXXX";
        const char* made = mkdtemp(pattern);
        engine::log::setSink([](const engine::log::Record&) {});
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
    const std::string path = dir + "/settings.sqlite";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::unique_ptr<engine::Settings> store = engine::Settings::open(dir);
    for (const char* key :
         {"UserDefault_Golds", "UserDefault_Music", "big", "odd", "huge", "textual", "mixed"}) {
        (void)store->getBool(key, true);
        (void)store->getInt(key, 1);
        (void)store->getFloat(key, 1.0f);
        (void)store->getDouble(key, 1.0);
        (void)store->getString(key, "d");
        (void)store->kindOf(key);
    }
    store->setInt("UserDefault_Golds", 5);
    if (!store->isInMemory() && store->getInt("UserDefault_Golds", 0) != 5) abort();
    return 0;
}
