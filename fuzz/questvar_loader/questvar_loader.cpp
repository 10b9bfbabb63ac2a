// Loads arbitrary bytes as "Scene/questvar.bin" and changes and reads every variable.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/EditorDataManager.h"

// Keeps the answers alive.
volatile long g_sink = 0;

// Recreates the variable manager for each input, so variables of an earlier one cannot hide a
// fault in this one. Every id is written first and then read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::EditorDataManager::destroyInstance();
    cc::EditorDataManager* variables = cc::EditorDataManager::getInstance();
    cc::InputStream stream(data, size);
    variables->loadSystemVariates(stream, "fuzz");

    long sum = 0;
    // Covers one id below the first variable and one past the last. The values written are -300,
    // 0, 300, 600 and so on, so negative numbers and numbers too large for a byte both occur.
    for (int i = -1; i <= variables->getSystemVariateCount(); ++i) {
        variables->changeSystemVariateValue(i, i * 300);
        sum += variables->getSystemVariateValue(i) + variables->getSystemVariateScope(i);
    }
    variables->resetLocalLSystemVariates();
    variables->clearAllSystemVariates();
    g_sink = sum;
    return 0;
}
