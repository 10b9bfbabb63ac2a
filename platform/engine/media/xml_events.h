// XmlEvents: a SAX-style walk over an XML text (start element, text, end element).
//
//   struct Trace : engine::XmlDelegate { ... };
//   Trace trace;
//   bool ok = engine::XmlEvents::parse("<font size=\"20\">a <b>bold</b></font>", trace);
//
// The whole text is parsed first (pugixml), then walked in document order, so malformed text answers
// false before any callback. Text and CDATA sections arrive as text events with entities resolved;
// whitespace between tags is kept (rich text depends on the spaces between styled runs). Comments,
// processing instructions and the document type are skipped. Attributes come in document order.
// The walk does not recurse, so deep nesting cannot exhaust the stack.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The attributes of one start tag, in document order.
class XmlAttributes {
public:
    using Entry = std::pair<std::string, std::string>;

    XmlAttributes() = default;
    explicit XmlAttributes(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    bool has(std::string_view name) const;
    // The first attribute of that name, or the fallback.
    const std::string& get(std::string_view name, const std::string& fallback = empty()) const;
    size_t size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static const std::string& empty();
    std::vector<Entry> entries_;
};

class XmlDelegate {
public:
    virtual ~XmlDelegate() = default;
    virtual void startElement(const std::string& name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    virtual void text(const std::string& text) = 0;
};

class XmlEvents {
public:
    // False (logged, no callback made) when the text is not well-formed XML.
    static bool parse(std::string_view text, XmlDelegate& delegate);
    // Reads a file through Files; false when it is missing, empty or malformed.
    static bool parseFile(const std::string& file, XmlDelegate& delegate);
};

}  // namespace engine
