// Any reply body as a global list, a country list and a country lookup: parsed or refused, never
// more entries than elements, and nothing is sent (the fuzzer has no identity, so requests refuse).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/log.h"
#include "player/LeaderboardSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LeaderboardSystem* board = LeaderboardSystem::getInstance();
    for (bool country : {false, true}) {
        if (!board->parseUserInfo(text, country) &&
            !(country ? board->getCountryUserInfo() : board->getAllUserInfo()).empty())
            __builtin_trap();  // a refused reply leaves its list empty
        for (const LeaderBoardUserInfo& entry :
             country ? board->getCountryUserInfo() : board->getAllUserInfo()) {
            if (entry.stars < 0 || entry.stars > 0xFFFF) __builtin_trap();
            if (country && entry.countryCode != board->ownCountryCode()) __builtin_trap();
        }
    }
    board->onCountryReply(true, "", text);
    LeaderboardSystem::destroyInstance();
    return 0;
}
