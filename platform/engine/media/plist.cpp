/*
 * Reads an XML property list into a tree of Value objects. The other parse overloads and parseFile
 * end in the pointer-and-size parse, which lets pugixml build the document, steps inside a plist
 * root if there is one, and runs Parser over the element found. Parser::value and Parser::dict
 * call each other down the tree; the first failure stops the walk and leaves its reason in
 * Parser::error. A failure is logged and comes back as a default Value, so no partial tree gets
 * out.
 */
#include "engine/media/plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine::plist {
namespace {

std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Tries an exact 64-bit integer first and falls back to a double, so "12.7" gives 12 and a whole
// number too large for int64_t is clamped to 9.2e18. Blank text counts as 0.
bool parseInteger(std::string_view text, Value* out) {
    text = trim(text);
    if (text.empty()) {
        *out = Value(0);
        return true;
    }
    std::string_view digits = text;
    // from_chars does not accept a leading plus sign.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t i = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // from_chars stops at the first character it cannot use, so the end is checked too: "12.7"
    // reads 12 without an error but stops at the point.
    if (ec == std::errc() && ptr == digits.data() + digits.size()) {
        *out = Value(i);
        return true;
    }
    // Some writers put a real number into an integer element.
    const std::string copy(text);
    char* end = nullptr;
    const double d = std::strtod(copy.c_str(), &end);
    // Infinities and NaN are refused here. The clamp that follows stays just inside the int64_t
    // range of about 9.223e18, because casting a larger double is undefined.
    if (end == copy.c_str() || *end || !std::isfinite(d)) return false;
    *out = Value(static_cast<int64_t>(std::trunc(std::clamp(d, -9.2e18, 9.2e18))));
    return true;
}

bool parseReal(std::string_view text, Value* out) {
    text = trim(text);
    if (text.empty()) {
        *out = Value(0.0);
        return true;
    }
    // strtod needs a terminating NUL, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    const double d = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || *end) return false;
    *out = Value(d);
    return true;
}

struct Parser {
    std::string error;

    // Returns false so that callers can return it directly, and keeps the first reason given.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool value(const pugi::xml_node& node, int depth, Value* out) {
        // Bounds the recursion; the root element is at depth 0.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const std::string_view name = node.name();
        const std::string_view text = node.text().get();
        if (name == "dict") return dict(node, depth, out);
        if (name == "array") {
            Value::Array items;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Skips comments and stray text between the items.
                if (child.type() != pugi::node_element) continue;
                Value item;
                if (!value(child, depth + 1, &item)) return false;
                items.push_back(std::move(item));
            }
            *out = Value(std::move(items));
            return true;
        }
        if (name == "string" || name == "date") {
            *out = Value(std::string(text));
            return true;
        }
        if (name == "integer") return parseInteger(text, out) || fail("bad integer");
        if (name == "real") return parseReal(text, out) || fail("bad real");
        if (name == "true" || name == "false") {
            *out = Value(name == "true");
            return true;
        }
        if (name == "data") {
            auto bytes = decodeBase64(text);
            if (!bytes) return fail("bad base64 data");
            *out = Value(std::move(*bytes));
            return true;
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    bool dict(const pugi::xml_node& node, int depth, Value* out) {
        Value::Map map;
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        };
        // Walks the elements in pairs, a key and then its value, passing over comments and text.
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::string_view(child.name()) != "key") return fail("dict entry without a key");
            std::string key = child.text().get();
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode) return fail("key \"" + key + "\" without a value");
            Value item;
            if (!value(valueNode, depth + 1, &item)) return false;
            // A repeated key keeps its last value.
            map[std::move(key)] = std::move(item);
            // Moves past the value just read; otherwise it would be taken for the next key.
            child = valueNode;
        }
        *out = Value(std::move(map));
        return true;
    }
};

}  // namespace

// Gathers 6 bits per character and emits a byte whenever 8 are there. "TQ==" gives 19 and 16, so
// acc is 1232 with 12 bits; 1232 >> 4 is 77, the byte for "M", and the 4 bits left over are
// dropped.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding) return std::nullopt;  // data after padding
        int v;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        } else {
            return std::nullopt;
        }
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

Value parse(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        log::tagged("engine", log::Level::Warn, "plist: no data");
        return {};
    }
    pugi::xml_document doc;
    // parse_default drops text made only of blanks; the extra flag keeps it when it is an
    // element's sole child, so a string of one space survives.
    const pugi::xml_parse_result result =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result) {
        log::tagged("engine", log::Level::Warn, "plist: malformed XML (%s at %d)", result.description(),
                    static_cast<int>(result.offset));
        return {};
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional: a document whose root is, say, a dict is read directly.
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node inner = root.first_child();
        while (inner && inner.type() != pugi::node_element)
            inner = inner.next_sibling();
        root = inner;
    }
    if (!root) {
        log::tagged("engine", log::Level::Warn, "plist: empty document");
        return {};
    }
    Parser parser;
    Value out;
    if (!parser.value(root, 0, &out)) {
        log::tagged("engine", log::Level::Warn, "plist: %s", parser.error.c_str());
        return {};
    }
    return out;
}

Value parse(const std::vector<uint8_t>& bytes) {
    return parse(bytes.data(), bytes.size());
}

Value parse(std::string_view text) {
    return parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

Value parseFile(const std::string& name) {
    const std::vector<uint8_t> bytes = Files::instance().readBytes(name);
    if (bytes.empty()) {
        log::tagged("engine", log::Level::Warn, "plist: cannot read \"%s\"", name.c_str());
        return {};
    }
    return parse(bytes);
}

}  // namespace engine::plist
