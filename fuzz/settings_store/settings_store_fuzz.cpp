// Opens a settings store from arbitrary file bytes: it must open (or move the file aside and start
// fresh), answer every kind of read, and take a write, without a crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "../common/file_input.h"
#include "engine/services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::workDir("orv-fuzz-settings");
    fuzz::writeInput(dir, engine::Settings::kFileName, data, size);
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
