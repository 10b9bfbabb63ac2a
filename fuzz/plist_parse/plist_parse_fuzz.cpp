// Parses arbitrary bytes as a property list, then feeds the result to the readers of parsed lists:
// the sheet-frame store (as a sprite sheet, with a texture at hand) and the particle emitter (as a
// particle description, stepped a few frames). No input may crash them, and a sheet is all or nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/plist.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/particle_emitter.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    const engine::Value value = engine::plist::parse(data, size);
    if (value.isNull()) return 0;

    // Stores of this run only, so nothing piles up across inputs.
    engine::TextureStore textures;
    engine::TextureStore* previous = engine::TextureStore::setCurrent(&textures);
    {
        engine::ReleasePool::Scope pool;
        engine::SheetFrameStore store;
        engine::Texture* texture = engine::Texture::withRgba(std::vector<uint8_t>(16, 0xFF), 2, 2, true);
        const bool added = store.addSheet(value, "fuzz.plist", "fuzz.plist", texture);
        if (!added && store.size() != 0) __builtin_trap();

        if (engine::ParticleEmitter* emitter = engine::ParticleEmitter::fromMap(value, "")) {
            for (int i = 0; i < 3; ++i)
                emitter->update(1.0f / 60);
            if (emitter->particleCount() > emitter->totalParticles()) __builtin_trap();
        }
    }
    engine::TextureStore::setCurrent(previous);
    return 0;
}
