/*
 * Copies the text byte by byte and swaps the four markup characters for entities. The output is
 * never scanned again, so the ampersand of an inserted entity is not escaped twice.
 */
#include "engine/media/xml_escape.h"

namespace engine {

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace engine
