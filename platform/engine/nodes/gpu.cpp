/*
 * Keeps buffer contents in ordinary memory and logs where each upload landed, and announces a
 * recreated renderer through the current event dispatcher, if there is one.
 */
#include "engine/nodes/gpu.h"

#include <cstring>

#include "engine/core/events.h"
#include "engine/services/log.h"

namespace engine {
namespace gpu {

Buffer* Buffer::create(size_t size) {
    return engine::create<Buffer>(size);
}

bool Buffer::init(size_t size) {
    bytes_.resize(size);
    return true;
}

void Buffer::upload(const void* data, size_t size, size_t offset) {
    if (size == 0) return;
    if (!data) {
        log::tagged("engine", log::Level::Warn, "gpu buffer: upload of null data");
        return;
    }
    if (offset + size < offset) return;  // overflow
    // Any gap is zero-filled: 8 bytes uploaded at offset 8 into a 4-byte buffer make it 16 long,
    // with bytes 4 to 7 zero.
    if (bytes_.size() < offset + size) bytes_.resize(offset + size);
    std::memcpy(bytes_.data() + offset, data, size);
    uploads_.push_back({offset, size});
}

}  // namespace gpu

void simulateContextLoss() {
    if (Events* events = Events::current()) events->dispatchNamed(kRendererRecreatedEvent, nullptr);
}

}  // namespace engine
