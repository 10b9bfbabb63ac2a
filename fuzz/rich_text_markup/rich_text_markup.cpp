// Parses arbitrary bytes as rich-text markup into a widget and lays it out in both modes (the first
// two bytes choose the width and the wrap, alignment and row space): no input may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/counted.h"
#include "engine/services/log.h"
#include "orvCore/component/ui/richtext/RichText.h"

// Keeps the answers alive.
volatile float g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    if (size < 2) return 0;
    engine::ReleasePool::Scope pool;
    const float width = data[0] * 4.0f;
    const uint8_t flags = data[1];
    const std::string markup(reinterpret_cast<const char*>(data + 2), size - 2);

    engine::Ptr<cc::RichText> rich(cc::RichText::create());
    if (!rich) return 0;
    rich->setContentSize({width, 300});
    rich->setWrapMode(flags & 1 ? cc::RichText::WRAP_PER_CHAR : cc::RichText::WRAP_PER_WORD);
    rich->setHorizontalAlignment(static_cast<cc::RichText::HorizontalAlignment>((flags >> 2) & 3));
    rich->setVerticalSpace(static_cast<float>(flags >> 4));
    rich->appendXML(markup);
    rich->formatText();
    float sum =
        rich->getRealSize().width + rich->getRealSize().height + static_cast<float>(rich->getRowCount());
    rich->ignoreContentAdaptWithSize((flags & 2) != 0);
    rich->formatText();
    sum += rich->contentSize().width + static_cast<float>(rich->getAllLetters().size());
    g_sink = sum;
    return 0;
}
