/*
 * Runs zlib over one packed buffer in a loop, doubling the output until the stream ends, and hands
 * back bytes only for a stream that reached its end.
 */
#include "engine/media/inflate.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t limit) {
    if (packed.empty()) return std::nullopt;
    z_stream z{};
    // 15 + 32: a zlib or gzip header, found out from the data.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    // The first guess is four times the input, at least 1024 and at most the limit: 100 packed
    // bytes start at 1024, then 2048.
    out.resize(std::min(limit, std::max<size_t>(packed.size() * 4, 1024)));
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(std::min<size_t>(packed.size(), UINT32_MAX));
    int rc = Z_OK;
    while (true) {
        if (z.total_out >= out.size()) {
            if (out.size() >= limit) {
                rc = Z_BUF_ERROR;
                break;
            }
            out.resize(std::min(limit, out.size() * 2));
        }
        // Worked out anew each round, since resize may have moved the buffer.
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK) break;
        if (z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    const size_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace engine
