// Remote-configuration texts and the defaults file: any bytes parse to a record or to fresh
// defaults, never past their bounds. The JSON layer's parse and error text get the same input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config/RemoteConfig.h"
#include "engine/services/log.h"
#include "orvCore/component/service/JsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setMinimumLevel(engine::log::Level::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const RemoteConfigData record = RemoteConfig::parserRemoteData(text);
    for (const auto& range : record.levelRanges) {
        if (range.size() != 4) __builtin_trap();
    }
    (void)remoteInt(record.time);

    if (RemoteConfig::loadDefaults(text)) {
        if (RemoteConfig::_remoteConfigDefault.size() != RemoteConfig::_map.size()) __builtin_trap();
    }

    rapidjson::Document document;
    if (!rapidjson::Utils::read(text, document)) {
        if (rapidjson::Utils::ERROR_TEXT.empty()) __builtin_trap();
    }
    (void)rapidjson::Utils::type(text);
    return 0;
}
