// Any "gift_content" text gives at most five grantable entries, one per gift item, in gift order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/purchases/PaymentLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<orv::Goods> goods = PaymentLogic::giftContent(text);
    if (goods.size() > 5) __builtin_trap();
    static constexpr int kOrder[5] = {0, 1, 2, 6, 4};
    size_t next = 0;
    for (const orv::Goods& g : goods) {
        if (!orv::isGrantable(g)) __builtin_trap();
        while (next < 5 && kOrder[next] != g.id)
            ++next;
        if (next == 5) __builtin_trap();  // out of order or repeated
        ++next;
    }
    return 0;
}
