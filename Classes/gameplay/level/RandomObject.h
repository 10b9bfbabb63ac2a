// RandomObject: the seedable random source of one played level, shared by the play layer and the
// board model, so one seed resolves one board.
#pragma once

#include <cstdint>
#include <memory>

class RandomObject {
public:
    static std::shared_ptr<RandomObject> create();

    RandomObject() = default;
    virtual ~RandomObject() = default;

    void randSeed(int seed) { state_ = static_cast<uint32_t>(seed); }
    // 0 .. 32767.
    int rand();
    // min(a, b) .. max(a, b), both included.
    int rand(int a, int b);

private:
    uint32_t next();

    uint32_t state_ = 0;
};
