// The skeletal data's own readers: the first byte picks the ".sp" companion file (0) or the atlas
// map (anything else) for the rest of the input. Lookups on what was read stay in bounds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/SpineAnimationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    size_t seen = 0;
    if (data[0] == 0) {
        cc::SpineAnimationData companion;
        cc::InputStream stream(data + 1, size - 1);
        companion.readCompanion(stream);
        for (int i = -1; i <= companion.getActionCount() + 1; ++i) {
            seen += companion.getActionNameByIndex(i).size();
            seen += static_cast<size_t>(companion.getAttackBox(i, 0).size.width != 0);
            seen += static_cast<size_t>(companion.getCollisionBox(i, 0).size.height != 0);
        }
    } else {
        std::map<std::string, std::string> map;
        cc::SpineAnimationData::parseAtlasMap(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                                              map);
        for (const auto& [skeleton, atlas] : map) {
            if (skeleton.empty() || skeleton.find('\n') != std::string::npos) __builtin_trap();
            seen += atlas.size();
        }
    }
    return seen == SIZE_MAX ? 1 : 0;
}
