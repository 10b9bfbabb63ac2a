// Loads arbitrary bytes as "teachData.bin", then asks every getter of the first steps and fields.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"

// Keeps the answers alive.
volatile double g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression installs the empty sink and then yields true, so the static initialiser
    // runs it once, on the first input, and later inputs skip it.
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    // Dropping the instance before the load makes each input start from its own manager, so a
    // result depends on these bytes alone and a failure can be replayed.
    cc::TeachDataManager::destroyInstance();
    cc::TeachDataManager* teach = cc::TeachDataManager::getInstance();
    cc::InputStream stream(data, size);
    teach->loadTeachData(stream, "fuzz");

    double sum = teach->getTeachDataCount();
    // Both loops start at -1 and run through the count itself, so the index just below and just
    // above the valid range are asked too: with 2 records, t takes -1, 0, 1 and 2. The cap of 16
    // bounds the work when the input yields a large count.
    for (int t = -1; t <= teach->getTeachDataCount() && t < 16; ++t) {
        sum += teach->getTeachDataCountByIndex(t);
        for (int s = -1; s <= teach->getTeachDataCountByIndex(t) && s < 16; ++s) {
            sum += teach->getTeachDataSourceTypeByIndex(t, s);
            sum += teach->getTeachDataByIndex(t, s).fieldCount;
            // Fields run from -1 to 31 whatever fieldCount says, and each one goes to every typed
            // getter, so a getter also meets fields that are absent or hold another type.
            for (int f = -1; f < 32; ++f) {
                sum += teach->checkIndexVaild(t, s, f);
                sum += static_cast<double>(teach->getTeachIntDataBy(t, s, f)) +
                       teach->getTeachListDataBy(t, s, f);
                sum += static_cast<double>(teach->getTeachActionDataBy(t, s, f)) +
                       teach->getTeachFloatDataBy(t, s, f);
                sum += teach->getTeachStringDataBy(t, s, f).size();
                sum += teach->getTeachRectDataBy(t, s, f).size.width + teach->getTeachVec2DataBy(t, s, f).y;
                sum += teach->getTeachAniDataBy(t, s, f).size();
            }
        }
    }
    g_sink = sum;
    cc::TeachDataManager::destroyInstance();
    return 0;
}
