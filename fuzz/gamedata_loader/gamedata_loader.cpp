// Loads arbitrary bytes as "gamedata.bin" and asks every getter about what was kept.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/EditorDataManager.h"

// Keeps the answers alive.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    // Starts from a new singleton, so tables kept from the previous input cannot answer for this
    // one.
    cc::EditorDataManager::destroyInstance();
    cc::EditorDataManager* tables = cc::EditorDataManager::getInstance();
    cc::InputStream stream(data, size);
    tables->loadGameData(stream, "fuzz");

    long sum = 0;
    for (int t = -1; t <= tables->getGameDataTypeCount(); ++t) {
        // A missing type has no field list to measure; it counts as one field, so f still runs
        // from -1 to 1.
        const int fields = tables->getGameDataType(t)
                               ? static_cast<int>(tables->getGameDataType(t)->elementTypes.size())
                               : 1;
        for (int r = -1; r <= tables->getDataCountByType(t); ++r) {
            // With 3 fields f goes from -1 to 3, one step past each end. Every cell is asked for
            // as a number, a text and a vector, whatever type the table declares for it.
            for (int f = -1; f <= fields; ++f) {
                sum += tables->getValue<int>(t, r, f);
                sum += static_cast<long>(tables->getString(t, r, f).size());
                sum += static_cast<long>(tables->getVector<int>(t, r, f).size());
                // Only the presence of the pointer is counted; it is not followed.
                sum += tables->getData(t, r, f).integer != nullptr;
            }
            // The link count is asked for rows outside the table as well, and l again goes one
            // past each end.
            for (int l = -1; l <= tables->getLinkDataCount(t, r); ++l) {
                sum += tables->getLinkDataType(t, r, l) + tables->getLinkDataIndex(t, r, l) +
                       tables->getLinkDataValue1(t, r, l) + tables->getLinkDataValue2(t, r, l);
            }
        }
        sum += tables->getElementCountByType(t);
    }
    g_sink = sum;
    return 0;
}
