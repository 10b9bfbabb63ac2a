// Parses arbitrary bytes as a property list, then feeds the result to the sheet-frame store as a
// sprite sheet (with a texture at hand): no input may crash either, and a sheet is all or nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/plist.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    engine::ReleasePool::Scope pool;
    const engine::Value value = engine::plist::parse(data, size);
    if (value.isNull()) return 0;
    engine::SheetFrameStore store;
    engine::Texture* texture = engine::Texture::withRgba(std::vector<uint8_t>(16, 0xFF), 2, 2, true);
    const bool added = store.addSheet(value, "fuzz.plist", "fuzz.plist", texture);
    if (!added && store.size() != 0) __builtin_trap();
    return 0;
}
