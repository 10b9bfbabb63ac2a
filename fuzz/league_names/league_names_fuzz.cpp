// Any "name.txt": the pieces are never empty, and a shuffle of the first n names holds each of them
// exactly once, for the first four bytes as the seed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "player/RankSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned seed = 0;
    std::memcpy(&seed, data, size < sizeof seed ? size : sizeof seed);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = RankSystem::splitNames(text);
    for (const std::string& name : names) {
        if (name.empty() || name.find(';') != std::string::npos) __builtin_trap();
    }
    const int count = static_cast<int>(names.size() < 100 ? names.size() : 100);
    const std::vector<std::string> shuffled = RankSystem::shuffleNames(names, count, seed);
    if (shuffled.size() != static_cast<size_t>(count)) __builtin_trap();
    std::map<std::string, int> wanted;
    for (int i = 0; i < count; ++i)
        ++wanted[names[static_cast<size_t>(i)]];
    for (const std::string& name : shuffled) {
        if (--wanted[name] < 0) __builtin_trap();
    }
    return 0;
}
