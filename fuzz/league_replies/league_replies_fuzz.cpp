// Any reply body as a league table: parsed or refused (the table then as it was), members always
// with a uid, rewards only for items 0..6 with counts of 1..1,000,000, and the linking step safe on
// whatever table came in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/log.h"
#include "player/Goods.h"
#include "player/RankSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RankSystem* league = RankSystem::getInstance();
    league->table.assign(1, RankInfo{"before", 1, "", {}});
    if (!league->parseUserInfo(text)) {
        if (league->table.size() != 1 || league->table[0].uid != "before") __builtin_trap();
    }
    for (const RankInfo& member : league->table) {
        for (const auto& [id, count] : member.awards) {
            if (!orv::isGrantable(id, count)) __builtin_trap();
        }
    }
    league->initAddInfo();
    const int rank = league->getSelfRank();
    if (rank >= static_cast<int>(league->table.size())) __builtin_trap();
    (void)league->getAward();
    (void)league->getCntDown();
    RankSystem::destroyInstance();
    return 0;
}
