// velmrt::ParticleDataExtend: the per-particle storage of an extended particle system, one array of
// 4-byte values per attribute (structure of arrays), all of one capacity, so update loops walk
// contiguous memory.
#pragma once

#include <cstdint>
#include <functional>

namespace velmrt {

class ParticleDataExtend {
public:
    ParticleDataExtend() = default;
    ~ParticleDataExtend() { release(); }
    ParticleDataExtend(const ParticleDataExtend&) = delete;
    ParticleDataExtend& operator=(const ParticleDataExtend&) = delete;

    // Allocates every array for `capacity` particles. On failure nothing changes (the previous
    // arrays stay) and false is answered; on success the previous arrays are freed. Values start at 0.
    bool init(int capacity);
    // Frees every array; the capacity becomes 0.
    void release();
    // Trades arrays and capacity with another store (the copy hooks stay where they are).
    void swap(ParticleDataExtend& other) noexcept;
    int capacity() const { return capacity_; }

    // Copies every attribute of particle `source` into slot `destination`, then calls the copy hook.
    void copyParticle(int destination, int source);
    // Called after copyParticle with (destination, source); kept across init and release.
    std::function<void(int destination, int source)> copyHook;

    float* prevPosx = nullptr;
    float* prevPosy = nullptr;
    float* posx = nullptr;
    float* posy = nullptr;
    float* startPosX = nullptr;
    float* startPosY = nullptr;
    float* colorR = nullptr;  // 0 to 1
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;
    float* deltaColorR = nullptr;  // per second
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;
    float* width = nullptr;  // separate width and height
    float* height = nullptr;
    float* deltaWidth = nullptr;
    float* deltaHeight = nullptr;
    float* size = nullptr;  // square particles
    float* deltaSize = nullptr;
    float* rotation = nullptr;  // degrees
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;      // remaining seconds
    float* prevTimeToLive = nullptr;  // remaining at the previous update (particle events)
    float* totalTimeToLive = nullptr;
    int32_t* atlasIndex = nullptr;
    int32_t* frameEntry = nullptr;  // index into the dynamic texture's frame list
    int32_t* frameHold = nullptr;   // quad rebuilds left on the current frame
    // Gravity mode.
    float* dirX = nullptr;
    float* dirY = nullptr;
    float* radialAccel = nullptr;
    float* tangentialAccel = nullptr;
    // Radius mode (radians).
    float* angle = nullptr;
    float* degreesPerSecond = nullptr;
    float* radius = nullptr;
    float* deltaRadius = nullptr;

private:
    static constexpr int kArrayCount = 36;
    // Calls f on every array pointer, in declaration order.
    template <class F>
    void forEachArray(F&& f) {
        f(prevPosx), f(prevPosy), f(posx), f(posy), f(startPosX), f(startPosY);
        f(colorR), f(colorG), f(colorB), f(colorA);
        f(deltaColorR), f(deltaColorG), f(deltaColorB), f(deltaColorA);
        f(width), f(height), f(deltaWidth), f(deltaHeight), f(size), f(deltaSize);
        f(rotation), f(deltaRotation), f(timeToLive), f(prevTimeToLive), f(totalTimeToLive);
        f(atlasIndex), f(frameEntry), f(frameHold);
        f(dirX), f(dirY), f(radialAccel), f(tangentialAccel);
        f(angle), f(degreesPerSecond), f(radius), f(deltaRadius);
    }

    // The array pointers in declaration order; adopt() takes them over without freeing the old ones.
    void collect(void* arrays[kArrayCount]);
    void adopt(void* const arrays[kArrayCount]);

    int capacity_ = 0;
};

}  // namespace velmrt
