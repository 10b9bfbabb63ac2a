// Walks arbitrary bytes as XML: no input may crash, a refused text makes no callback, and every
// start element is matched by an end element of the same name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/xml_events.h"
#include "engine/services/log.h"

namespace {

struct Checker : engine::XmlDelegate {
    std::vector<std::string> open;
    size_t calls = 0;
    bool broken = false;
    void startElement(const std::string& name, const engine::XmlAttributes& attributes) override {
        ++calls;
        open.push_back(name);
        for (const auto& [key, value] : attributes)
            if (attributes.get(key).data() == nullptr) broken = true;
    }
    void endElement(const std::string& name) override {
        ++calls;
        if (open.empty() || open.back() != name) broken = true;
        if (!open.empty()) open.pop_back();
    }
    void text(const std::string&) override { ++calls; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setSink([](const engine::log::Record&) {});
        return true;
    }();
    (void)quiet;
    Checker checker;
    const bool ok =
        engine::XmlEvents::parse(std::string_view(reinterpret_cast<const char*>(data), size), checker);
    if (!ok && checker.calls != 0) __builtin_trap();
    if (ok && (checker.broken || !checker.open.empty())) __builtin_trap();
    return 0;
}
