/*
 * Reads a binary stream of unit lists into memory, and keeps a separate cache of parsed property
 * lists from which emitters are made. initWithFile opens the stream, leaves the parsing to
 * initWithStream and reports a reading that stopped early. The lists and the cache share no state,
 * so either half can be used without the other. Emitters come from the cache through
 * Particle::create, which also works out the folder of the description.
 */
#include "orvCore/component/effect/particle/ParticleDataManager.h"

#include "engine/media/plist.h"
#include "engine/nodes/particle_emitter.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {
namespace {

// Counts are signed 16-bit in the file; a negative one reads as none.
int count16(InputStream& s) {
    const int16_t n = s.ReadJInt16();
    return n < 0 ? 0 : n;
}

}  // namespace

bool ParticleDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    if (stream.invalid()) {
        datafile::warnEmpty(path);
        return initWithStream(stream);
    }
    const bool whole = initWithStream(stream);
    if (!whole) datafile::warnStopped(path, stream, datafile::count(static_cast<size_t>(listCount_), "list"));
    return whole;
}

bool ParticleDataManager::initWithStream(InputStream& s) {
    // The leading section: n entries of k triples, read and dropped.
    const int entries = count16(s);
    for (int i = 0; i < entries && !s.failed(); ++i) {
        const int triples = count16(s);
        // A triple takes 6 bytes, so a count of 4 passes over 24. count16 has already turned a
        // negative count into 0, which keeps the cast from wrapping to a huge length.
        s.Skip(static_cast<size_t>(triples) * 6);
    }
    if (s.failed()) return false;

    const int lists = count16(s);
    listCount_ = lists;
    // A 16-bit count cannot exceed 32767, so even a damaged file asks for a bounded allocation
    // here.
    lists_.assign(static_cast<size_t>(lists), {});
    int read = 0;
    for (; read < lists && !s.failed(); ++read) {
        std::vector<ParticleUnit>& list = lists_[static_cast<size_t>(read)];
        const int units = count16(s);
        list.reserve(static_cast<size_t>(units));
        for (int u = 0; u < units; ++u) {
            ParticleUnit unit;
            unit.values.reserve(kUnitValues);
            // One value stands before the name in the file and the other 16 after it. The loop
            // below therefore starts at 1, and the vector ends with 17.
            unit.values.push_back(s.ReadJInt16());
            unit.name = s.ReadStringUTF8();
            for (int f = 1; f < kUnitValues; ++f)
                unit.values.push_back(s.ReadJInt16());
            // A unit cut short is dropped, so a stored unit has its name and all 17 values.
            if (s.failed()) break;
            list.push_back(std::move(unit));
        }
    }
    if (s.failed()) {
        // The lists read so far, the damaged one with its whole units.
        lists_.resize(static_cast<size_t>(read));
        // The loop steps `read` past the damaged list before its condition sees the failure:
        // damage in the third list gives 3.
        listCount_ = read;
        return false;
    }
    return true;
}

const engine::Value& ParticleDataManager::getParticleValueMapBy(const std::string& path) {
    auto it = cache_.find(path);
    // Parsing happens on a miss only. Entries of a std::map do not move when others are added, so
    // references handed out earlier stay valid.
    if (it == cache_.end()) it = cache_.emplace(path, engine::plist::parseFile(path)).first;
    return it->second;
}

engine::ParticleEmitter* Particle::create(const std::string& path) {
    const engine::Value& description = ParticleDataManager::getInstance()->getParticleValueMapBy(path);
    const size_t slash = path.find_last_of('/');
    // The slash is kept: "particles/star.plist" gives "particles/", and a bare file name gives an
    // empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return engine::ParticleEmitter::fromMap(description, folder);
}

}  // namespace cc
