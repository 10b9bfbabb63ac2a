// The stored list texts of the player data: any text reads as records, pieces or zeros.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "player/Tools.h"
#include "player/UserManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<int, int> values;
    Tools::praseString(text, values);
    std::pair<int, int> pair{0, 0};
    Tools::praseString(text, pair);
    for (const std::string& piece : Tools::split(text, ",_")) {
        if (piece.empty()) __builtin_trap();
        PropRef prop;
        (void)prop.prase(piece);
    }
    // The map text reads back as the same map.
    std::map<int, int> back;
    Tools::praseString(Tools::toString(values), back);
    if (back != values) __builtin_trap();
    return 0;
}
