// The ".meta" companion reader and the packed-image reader: any bytes give a record (an image file)
// or nothing, never reading outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "orvCore/component/service/EncryptManager.h"
#include "orvCore/component/service/FileEncryptManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto image = cc::EncryptManager::unpackImage(bytes)) {
        if (image->size() > size + 20) __builtin_trap();
    }
    const auto record = cc::FileEncryptManager::parseCompanion(bytes);
    if (!record) return 0;
    if (record->piece1.size() + record->piece2.size() + 9 > size) __builtin_trap();
    (void)cc::FileEncryptManager::isSafePieceName(record->piece1);
    (void)cc::FileEncryptManager::isSafePieceName(record->piece2);
    return 0;
}
