/*
 * Converts a variant value to the type the caller asks for and gives read access to its
 * containers. The scalar getters switch on the stored kind, parse strings when needed, and return
 * the caller's fallback when no conversion applies. Container access returns references to the
 * stored data or to shared static empties, so a missing key or a wrong kind needs no check before
 * the next lookup.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// Leading blanks are skipped; the number must take the whole rest of the text (trailing blanks aside).
bool parseDouble(const std::string& s, double* out) {
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    if (!*begin) return false;
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Anything left over rejects the whole text: "12.5 " gives 12.5, but "12 px" fails. The output
    // is written only on success.
    if (*end) return false;
    *out = d;
    return true;
}

// Casting a double outside the int64 range is undefined, so the limits sit slightly below 2^63,
// about 9.223e18, and larger values jump to the extreme. NaN and both infinities give 0; fractions
// are cut towards zero.
int64_t clampToInt64(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

}  // namespace

const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

bool Value::asBool(bool fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Int:
            return std::get<int64_t>(v_) != 0;
        case Kind::Double:
            return std::get<double>(v_) != 0;
        case Kind::String: {
            const std::string& s = std::get<std::string>(v_);
            // Only these exact spellings count. "True" goes on to the number parser, fails there
            // and yields the fallback, whereas an empty string is false whatever the fallback.
            if (s == "true" || s == "yes" || s == "YES" || s == "TRUE") return true;
            if (s == "false" || s == "no" || s == "NO" || s == "FALSE" || s.empty()) return false;
            double d;
            return parseDouble(s, &d) ? d != 0 : fallback;
        }
        default:
            return fallback;
    }
}

int64_t Value::asInt64(int64_t fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int:
            return std::get<int64_t>(v_);
        case Kind::Double:
            return clampToInt64(std::get<double>(v_));
        case Kind::String: {
            const std::string& s = std::get<std::string>(v_);
            int64_t i = 0;
            const char* b = s.data();
            const char* e = s.data() + s.size();
            // The integer parse comes first because a double cannot hold every integer above 2^53:
            // "9007199254740993" would lose its last digit. Text such as "3.7" or " 42" is not
            // consumed whole and takes the double path, giving 3 and 42.
            auto [ptr, ec] = std::from_chars(b, e, i);
            if (ec == std::errc() && ptr == e) return i;
            double d;
            return parseDouble(s, &d) ? clampToInt64(d) : fallback;
        }
        default:
            return fallback;
    }
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647. An unparsable string passes the
// fallback through unchanged, as it already fits an int.
int Value::asInt(int fallback) const {
    if (!isBool() && !isNumber() && !isString()) return fallback;
    const int64_t wide = asInt64(fallback);
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

double Value::asDouble(double fallback) const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int:
            return static_cast<double>(std::get<int64_t>(v_));
        case Kind::Double:
            return std::get<double>(v_);
        case Kind::String: {
            double d;
            return parseDouble(std::get<std::string>(v_), &d) ? d : fallback;
        }
        default:
            return fallback;
    }
}

std::string Value::asString() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<int64_t>(v_));
        case Kind::Double: {
            char buf[64];
            // 17 significant digits are enough to read the same double back, at the price of
            // longer text: 0.1 becomes "0.10000000000000001".
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v_));
            return buf;
        }
        case Kind::String:
            return std::get<std::string>(v_);
        default:
            return {};
    }
}

// The reference points into this value or at a static empty array, so it must not be kept beyond
// the value's life or a change to it.
const Value::Array& Value::array() const {
    static const Array kEmpty;
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : kEmpty;
}

const Value::Map& Value::map() const {
    static const Map kEmpty;
    const Map* m = std::get_if<Map>(&v_);
    return m ? *m : kEmpty;
}

const Value::Bytes& Value::bytes() const {
    static const Bytes kEmpty;
    const Bytes* b = std::get_if<Bytes>(&v_);
    return b ? *b : kEmpty;
}

// Never inserts. As a miss returns the shared null value, chained lookups like v["a"]["b"] work
// even when "a" is absent.
const Value& Value::operator[](const std::string& key) const {
    const Map* m = std::get_if<Map>(&v_);
    if (!m) return null();
    auto it = m->find(key);
    return it == m->end() ? null() : it->second;
}

// Tells a key stored with a null value from a missing one, which operator[] cannot.
bool Value::has(const std::string& key) const {
    const Map* m = std::get_if<Map>(&v_);
    return m && m->count(key) != 0;
}

const Value& Value::at(size_t index) const {
    const Array* a = std::get_if<Array>(&v_);
    if (!a || index >= a->size()) return null();
    return (*a)[index];
}

// Counts elements, map entries or bytes; for a string that means bytes, not characters. Other
// kinds give 0.
size_t Value::size() const {
    if (const Array* a = std::get_if<Array>(&v_)) return a->size();
    if (const Map* m = std::get_if<Map>(&v_)) return m->size();
    if (const Bytes* b = std::get_if<Bytes>(&v_)) return b->size();
    if (const std::string* s = std::get_if<std::string>(&v_)) return s->size();
    return 0;
}

}  // namespace engine
