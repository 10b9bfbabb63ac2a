// Any reply body to a redeem code: accepted or refused, never a crash, and only grantable goods
// (items 0..6, counts 1..1,000,000) come out; a refused reply adds nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/services/log.h"
#include "forms/menu/RedeemReply.h"
#include "player/Goods.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    std::vector<orv::Goods> goods{{0, 1}};
    const bool accepted =
        redeem::parseReply(std::string_view(reinterpret_cast<const char*>(data), size), &goods);
    if (!accepted && goods.size() != 1) __builtin_trap();
    for (const orv::Goods& entry : goods) {
        if (!orv::isGrantable(entry)) __builtin_trap();
    }
    return 0;
}
