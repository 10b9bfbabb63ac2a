// Loads arbitrary bytes as "UI/uicontrol.bin" and resolves every value of the records it kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/UILayoutData.h"

// Keeps the answers alive.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::UILayoutData layout;
    cc::InputStream stream(data, size);
    // The result of the load is not looked at: the lookups below must hold for whatever was kept,
    // even after a load that stopped early.
    layout.loadUIControlData(stream, "fuzz");

    long sum = 0;
    // Runs from -1 through the count, so one index on each side of the valid range is asked. The
    // null check below covers a type that isn't there.
    for (int t = -1; t <= layout.getUISourceControlTypeCount(); ++t) {
        const cc::UISourceControlType* type = layout.getUISourceControlType(t);
        sum += type ? static_cast<long>(type->elementTypes.size()) : 0;
    }
    for (const std::string& formName : layout.getSourceControlFormNames()) {
        const cc::UISourceControlDataMap* records = layout.getFormSourceControlData(formName);
        if (!records) continue;
        for (const auto& [element, record] : *records) {
            // Looks the same record up again by form and element name, so the named lookup is
            // exercised beside the direct walk of the map.
            const cc::UISourceControlData& same = layout.getUISourceControlData(formName, element);
            sum += same.sourceType;
            // Each index is resolved as all four value kinds, whatever kind the record declares,
            // so an index that fits one table may lie outside another.
            for (int index : record.dataIndexes) {
                sum += layout.getControlIntDataByFindIndex(index);
                sum += static_cast<long>(layout.getControlUIntDataByFindIndex(index));
                sum += static_cast<long>(layout.getControlFloatDataByFindIndex(index));
                sum += static_cast<long>(layout.getControlStringDataByFindIndex(index).size());
            }
        }
    }
    g_sink = sum;
    return 0;
}
