// Inflates zlib or gzip data (told apart by its header) with zlib, up to a size limit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

inline constexpr size_t kMaxInflatedBytes = size_t(64) << 20;

// nullopt for corrupt or truncated data, or output over `limit` bytes.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed,
                                                 size_t limit = kMaxInflatedBytes);

}  // namespace engine
