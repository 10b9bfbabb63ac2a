// Loads arbitrary bytes as "Scene/music.bin" and plays every editor sound it names.
#include <cstddef>
#include <cstdint>

#include "engine/services/audio.h"
#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/SoundManager.h"

// Keeps the answers alive.
volatile long g_sink = 0;

// Each input starts from a new sound manager and a reset audio service, so the sound list and the
// call log read at the end come from this input alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::SoundManager::destroyInstance();
    engine::Audio::reset();
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    cc::InputStream stream(data, size);
    sound->loadEditorSounds(stream);

    long sum = 0;
    const int count = static_cast<int>(sound->getEditorSounds().size());
    // The ids -1 and count lie just outside the list, so playSound must also cope with an id that
    // names no sound; with two sounds the ids are -1, 0, 1 and 2.
    for (int id = -1; id <= count; ++id)
        sound->playSound(id, false);
    for (const auto& name : sound->getEditorSounds())
        sum += static_cast<long>(name.size());
    g_sink = sum + static_cast<long>(engine::Audio::log().calls().size());
    return 0;
}
