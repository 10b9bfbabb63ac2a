/*
 * Runs allocation, freeing, trading and copying over the one member list in forEachArray, so no
 * attribute is left out. collect and adopt turn the members into a flat table and back by position
 * alone; kArrayCount must therefore equal the number of listed arrays.
 */
#include "orvCore/component/effect/particle/ParticleDataExtend.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velmrt {

static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4, "every attribute is 4 bytes");

bool ParticleDataExtend::init(int capacity) {
    if (capacity <= 0) return false;
    void* fresh[kArrayCount] = {};
    // 100 particles take 400 bytes per array, 14400 for all 36.
    const size_t bytes = static_cast<size_t>(capacity) * 4;
    for (int i = 0; i < kArrayCount; ++i) {
        fresh[i] = std::calloc(1, bytes);
        if (!fresh[i]) {
            for (int k = 0; k < i; ++k)
                std::free(fresh[k]);
            return false;
        }
    }
    // The old arrays are freed only now that every allocation has succeeded, and before adopt,
    // which overwrites the pointers without freeing them.
    release();
    adopt(fresh);
    capacity_ = capacity;
    return true;
}

void ParticleDataExtend::release() {
    forEachArray([](auto*& array) {
        std::free(array);
        array = nullptr;
    });
    capacity_ = 0;
}

void ParticleDataExtend::swap(ParticleDataExtend& other) noexcept {
    void* mine[kArrayCount] = {};
    void* theirs[kArrayCount] = {};
    collect(mine);
    other.collect(theirs);
    adopt(theirs);
    other.adopt(mine);
    std::swap(capacity_, other.capacity_);
}

void ParticleDataExtend::collect(void* arrays[kArrayCount]) {
    int next = 0;
    forEachArray([&](auto*& array) { arrays[next++] = array; });
}

void ParticleDataExtend::adopt(void* const arrays[kArrayCount]) {
    int next = 0;
    // Each pointer is cast back to its member's own type, float or int32_t.
    forEachArray(
        [&](auto*& array) { array = static_cast<std::remove_reference_t<decltype(array)>>(arrays[next++]); });
}

void ParticleDataExtend::copyParticle(int destination, int source) {
    // Rejected or equal indices skip the hook too.
    if (destination == source || destination < 0 || source < 0 || destination >= capacity_ ||
        source >= capacity_)
        return;
    forEachArray([&](auto* array) { array[destination] = array[source]; });
    if (copyHook) copyHook(destination, source);
}

}  // namespace velmrt
