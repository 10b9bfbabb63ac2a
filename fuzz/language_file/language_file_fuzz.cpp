// The text lookup's language files: any bytes load a language list or nothing, and lookups then
// answer from what loaded.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/service/MultiLanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setMinimumLevel(engine::log::Level::Error);
        return true;
    }();
    (void)quiet;
    cc::MultiLanguageManager::destroyInstance();
    cc::MultiLanguageManager& texts = *cc::MultiLanguageManager::getInstance();
    // The same bytes as a language list and as a language's texts.
    cc::InputStream list(data, size);
    texts.initWithStream(list, "fuzz");
    cc::InputStream language(data, size);
    texts.initAnotherLanguageData(language, "xx", "fuzz");
    (void)texts.getString("Play", cc::MultiLanguageManager::InterpretUI, true);
    (void)texts.getCurrentLanguageFontPath("Arial.ttf");
    (void)texts.getExistLanguageTag("en-US");
    return 0;
}
