// cc::ParticleDataManager: the flyer unit lists of "Scene/flyer.bin", read once at preload and kept
// (nothing interprets them), and a cache of particle description dictionaries (the engine's
// property-list particle format) by file path, which the cover screen's loader fills.
//
//   cc::ParticleDataManager::getInstance()->initWithFile("Scene/flyer.bin");
//   const engine::Value& description =
//       cc::ParticleDataManager::getInstance()->getParticleValueMapBy("particles/star.plist");
//   engine::ParticleEmitter* star = cc::Particle::create("particles/star.plist");   // may be null
//
// A damaged or missing flyer file gives the lists read up to the damage (none for a missing file);
// nothing is read outside the file's bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "orvCore/component/base/SingletonT.h"

namespace engine {
class ParticleEmitter;
}

namespace cc {

class InputStream;

class ParticleDataManager : public SingletonT<ParticleDataManager> {
    friend class SingletonT<ParticleDataManager>;

public:
    static constexpr const char* kFlyerFile = "Scene/flyer.bin";
    // Fields of a unit after its name.
    static constexpr int kUnitValues = 17;

    struct ParticleUnit {
        std::string name;
        std::vector<int16_t> values;  // 17, in file order (the name is not among them)
    };

    // Reads the flyer file; true when it was read whole.
    bool initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream);

    int getListCount() const { return listCount_; }
    const std::vector<std::vector<ParticleUnit>>& getLists() const { return lists_; }

    // The cached description of a particle file, read with the property-list reader on first use
    // (the null value for a missing or malformed file, cached as well).
    const engine::Value& getParticleValueMapBy(const std::string& path);
    bool isCached(const std::string& path) const { return cache_.count(path) != 0; }

private:
    ParticleDataManager() = default;

    int listCount_ = 0;
    std::vector<std::vector<ParticleUnit>> lists_;
    std::map<std::string, engine::Value> cache_;
};

// Engine quad particle systems from cached particle descriptions.
class Particle {
public:
    // A new emitter (autoreleased) from the description of the path, its textures looked up beside
    // the file; null when the description gives none.
    static engine::ParticleEmitter* create(const std::string& path);
};

}  // namespace cc
