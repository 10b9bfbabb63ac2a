/*
 * Turns XML text into start, text and end callbacks by building the pugixml tree and then walking
 * it. parseFile reads the text and hands it to parse, which rejects bad input before the walk
 * starts. The names and attributes given to the delegate are copies made for each call, so a
 * delegate that needs them later must store its own.
 */
#include "engine/media/xml_events.h"

#include <pugixml.hpp>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {

bool XmlAttributes::has(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (key == name) return true;
    return false;
}

// The result refers to a stored value or to the caller's fallback, so a temporary fallback must
// not be used beyond the full expression.
const std::string& XmlAttributes::get(std::string_view name, const std::string& fallback) const {
    for (const auto& [key, value] : entries_)
        if (key == name) return value;
    return fallback;
}

const std::string& XmlAttributes::empty() {
    // Static storage keeps the default fallback of get() valid after the call.
    static const std::string kEmpty;
    return kEmpty;
}

namespace {

XmlAttributes attributesOf(const pugi::xml_node& node) {
    std::vector<XmlAttributes::Entry> entries;
    for (const pugi::xml_attribute& a : node.attributes())
        entries.emplace_back(a.name(), a.value());
    return XmlAttributes(std::move(entries));
}

// Pre-order walk with explicit end events, without recursion.
void walk(const pugi::xml_node& root, XmlDelegate& delegate) {
    pugi::xml_node node = root.first_child();
    while (node) {
        bool descend = false;
        switch (node.type()) {
            case pugi::node_element:
                delegate.startElement(node.name(), attributesOf(node));
                // An element without children ends here, because the climb below closes only
                // elements that were descended into. For <a><b/>x</a> the order is start a, start
                // b, end b, text x, end a.
                descend = static_cast<bool>(node.first_child());
                if (!descend) delegate.endElement(node.name());
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                delegate.text(node.value());
                break;
            default:  // comments, declarations, processing instructions, doctype
                break;
        }
        if (descend) {
            node = node.first_child();
            continue;
        }
        // Climb until a sibling exists, closing every element left behind.
        while (node && !node.next_sibling()) {
            node = node.parent();
            // The root is the document itself, which had no start event, so it gets no end event.
            if (!node || node == root) return;
            delegate.endElement(node.name());
        }
        if (node) node = node.next_sibling();
    }
}

}  // namespace

bool XmlEvents::parse(std::string_view text, XmlDelegate& delegate) {
    // XML has no NUL character, and the parser would silently stop at one.
    if (text.find('\0') != std::string_view::npos) {
        log::tagged("engine", log::Level::Warn, "xml: NUL byte at offset %d",
                    static_cast<int>(text.find('\0')));
        return false;
    }
    pugi::xml_document doc;
    // By default pugixml drops text nodes made only of whitespace; the extra flag keeps them.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        log::tagged("engine", log::Level::Warn, "xml: %s at offset %d", result.description(),
                    static_cast<int>(result.offset));
        return false;
    }
    walk(doc, delegate);
    return true;
}

bool XmlEvents::parseFile(const std::string& file, XmlDelegate& delegate) {
    std::string text = Files::instance().readText(file);
    if (text.empty()) {
        log::tagged("engine", log::Level::Warn, "xml: no file %s", file.c_str());
        return false;
    }
    return parse(text, delegate);
}

}  // namespace engine
