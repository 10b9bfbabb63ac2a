// Stand-ins for what would live on the GPU: quad vertices, byte buffers with an upload log, and the
// loss of the graphics context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/counted.h"

namespace engine {

// One vertex of a textured quad: position at byte 0, colour bytes at 12, texture coordinates at 16.
struct QuadVertex {
    float x = 0, y = 0, z = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};
static_assert(sizeof(QuadVertex) == 24);
static_assert(offsetof(QuadVertex, r) == 12);
static_assert(offsetof(QuadVertex, u) == 16);

// Corners in memory order top left, bottom left, top right, bottom right (the order particle
// renderers upload).
struct Quad {
    QuadVertex tl, bl, tr, br;
};
static_assert(sizeof(Quad) == 96);

// The named event raised after the graphics context was recreated.
inline constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

namespace gpu {

// A vertex or index buffer: its bytes, and a log of the uploads into it.
class Buffer : public Counted {
public:
    struct Upload {
        size_t offset = 0;
        size_t size = 0;
    };

    static Buffer* create(size_t size = 0);
    bool init(size_t size);

    // Copies size bytes at offset, growing the buffer when needed.
    void upload(const void* data, size_t size, size_t offset = 0);
    void resize(size_t size) { bytes_.resize(size); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    const std::vector<Upload>& uploads() const { return uploads_; }
    void clearUploads() { uploads_.clear(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<Upload> uploads_;
};

}  // namespace gpu

// Pretends the graphics context was lost and recreated: raises "event_renderer_recreated".
void simulateContextLoss();

}  // namespace engine
