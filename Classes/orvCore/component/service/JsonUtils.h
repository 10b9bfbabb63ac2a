// rapidjson::Utils: typed reads that refuse a value of the wrong kind, typed writes that append to
// arrays, parsing with a readable error text, compact serialisation, and a base for objects that
// serialise themselves.
//
//   rapidjson::Document doc;
//   if (!rapidjson::Utils::read(text, doc)) engine::log::warn("%s", rapidjson::Utils::ERROR_TEXT.c_str());
//   int32_t level = 0;
//   if (rapidjson::Utils::has(doc, "level")) rapidjson::Utils::read(doc["level"], level);
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "orvCore/component/base/RapidJson.h"

namespace rapidjson::Utils {

using Allocator = Document::AllocatorType;

// The error text of the last failed parse: "行号：<line>\n描述：<description>\n<the line's text>".
extern std::string ERROR_TEXT;

// Parses with the library's strict grammar; on failure sets ERROR_TEXT and answers false.
bool read(const std::string& text, Document& document);
// 3 when the text parses to an object, 4 for an array, 0 otherwise.
int type(const std::string& text);
bool has(const Value& value, const char* name);

// Typed reads: true and the value stored when its kind matches, else false with `out` untouched.
bool read(const Value& value, bool& out);
bool read(const Value& value, int8_t& out);
bool read(const Value& value, int16_t& out);
bool read(const Value& value, int32_t& out);
bool read(const Value& value, uint8_t& out);
bool read(const Value& value, uint16_t& out);
bool read(const Value& value, uint32_t& out);
bool read(const Value& value, long& out);
bool read(const Value& value, long long& out);
bool read(const Value& value, unsigned long& out);
bool read(const Value& value, unsigned long long& out);
bool read(const Value& value, double& out);  // real numbers only
bool read(const Value& value, float& out);   // real numbers within the float range
bool read(const Value& value, std::string& out);

// Typed writes: appended when `value` is an array, else `value` becomes x. Strings are copied.
bool write(Value& value, bool x, Allocator& allocator);
bool write(Value& value, int32_t x, Allocator& allocator);
bool write(Value& value, uint32_t x, Allocator& allocator);
bool write(Value& value, int64_t x, Allocator& allocator);
bool write(Value& value, uint64_t x, Allocator& allocator);
bool write(Value& value, long long x, Allocator& allocator);
bool write(Value& value, unsigned long long x, Allocator& allocator);
bool write(Value& value, double x, Allocator& allocator);
bool write(Value& value, float x, Allocator& allocator);
bool write(Value& value, const std::string& x, Allocator& allocator);
bool write(Value& value, const char* x, Allocator& allocator);  // false for null
// Narrow integers widen to 32 bits.
template <class T,
          std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) < 4), int> = 0>
bool write(Value& value, T x, Allocator& allocator) {
    if constexpr (std::is_signed_v<T>) {
        return write(value, static_cast<int32_t>(x), allocator);
    } else {
        return write(value, static_cast<uint32_t>(x), allocator);
    }
}

// Compact serialisation into `text`.
bool write(std::string& text, const Value& value);
bool write(std::string& text, const Document& document);

// A member name as a base-10 number (false, `out` untouched, when it is none or out of range) or
// as a string.
bool read_name(const char* name, int8_t& out);
bool read_name(const char* name, int16_t& out);
bool read_name(const char* name, int32_t& out);
bool read_name(const char* name, long& out);
bool read_name(const char* name, long long& out);
bool read_name(const char* name, uint8_t& out);
bool read_name(const char* name, uint16_t& out);
bool read_name(const char* name, uint32_t& out);
bool read_name(const char* name, unsigned long& out);
bool read_name(const char* name, unsigned long long& out);
bool read_name(const char* name, std::string& out);
template <class T>
bool read_name(const Value& name, T& out) {
    return name.IsString() && read_name(name.GetString(), out);
}
std::string write_name(const std::string& name);

// An object that reads and writes itself as JSON.
class Serialize {
public:
    virtual ~Serialize() = default;
    virtual bool read(const Value& value) = 0;
    virtual bool write(Value& value, Allocator& allocator) const = 0;
    // 4 when the object's root is an array; anything else means an object.
    virtual int type() const { return 3; }

    // Compact text of the object; empty when it refuses to write itself.
    std::string to_string() const;
    operator std::string() const { return to_string(); }
    // False for an empty text, a parse failure or a root that is neither null, object nor array.
    bool from(const std::string& text);
};

}  // namespace rapidjson::Utils
