/*
 * Parses JSON text, moves single values in and out of rapidjson trees with a kind check, turns
 * member names into numbers and drives objects that serialise themselves. Text goes through one
 * private parse step into a Document, from which the typed reads take their values; the typed
 * writes fill a tree that the text overloads of write then print. Only the read overload that
 * takes text reports an error, through the shared ERROR_TEXT. Serialize joins both directions
 * through its virtual read and write.
 */
#include "orvCore/component/service/JsonUtils.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <limits>

namespace rapidjson::Utils {

// Keeps the last failure: a later successful parse does not clear it, so look at it only after
// read has answered false.
std::string ERROR_TEXT;

namespace {

// The strict grammar, parsed without recursion so deeply nested text cannot exhaust the stack.
constexpr unsigned kParseFlags = kParseDefaultFlags | kParseIterativeFlag;

void parse(const std::string& text, Document& document) {
    document.Parse<kParseFlags>(text.data(), text.size());
}

template <class V>
bool store(Value& target, V x, Allocator& allocator) {
    // An array grows by one element, anything else is replaced: storing 1 and then 2 gives [1,2]
    // in an array but plain 2 elsewhere.
    if (target.IsArray()) {
        target.PushBack(Value(x), allocator);
    } else {
        target = Value(x);
    }
    return true;
}

// Base-10 conversions that never throw: leading blanks and a sign are allowed and reading stops at
// the first other character, as the standard string-to-number conversions do; no digits or a value
// out of range answers false.
bool parseSigned(const char* name, long long& out) {
    if (!name) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    const long long value = std::strtoll(name, &end, 10);
    // The end pointer still at the start means no digits were found; "12abc" passes and gives 12.
    if (end == name || errno == ERANGE) return false;
    out = value;
    return true;
}

bool parseUnsigned(const char* name, unsigned long long& out) {
    if (!name) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(name, &end, 10);
    if (end == name || errno == ERANGE) return false;
    out = value;
    return true;
}

// Converts at 64 bits first and narrows only after the range check, so for int8_t "200" is refused
// instead of turning into a negative number.
template <class T>
bool readSignedName(const char* name, T& out) {
    long long value = 0;
    if (!parseSigned(name, value)) return false;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(value);
    return true;
}

// Through the unsigned conversion: "-1" wraps as it does there, then must fit the type.
template <class T>
bool readUnsignedName(const char* name, T& out) {
    unsigned long long value = 0;
    if (!parseUnsigned(name, value)) return false;
    if (value > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(value);
    return true;
}

}  // namespace

bool read(const std::string& text, Document& document) {
    parse(text, document);
    if (!document.HasParseError()) return true;

    const size_t offset = std::min(document.GetErrorOffset(), text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // The search starts at the error itself, so the quoted line includes what follows the error; a
    // last line without a newline runs to the end of the text.
    size_t lineEnd = text.find('\n', offset);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    ERROR_TEXT.clear();
    ERROR_TEXT += "行号：" + std::to_string(line) + "\n";
    ERROR_TEXT += std::string("描述：") + GetParseError_En(document.GetParseError()) + "\n";
    ERROR_TEXT += text.substr(lineStart, lineEnd - lineStart);
    return false;
}

// Uses the private parse step, so a failure here leaves ERROR_TEXT as it was. A valid text with a
// plain root, such as 5, also answers 0.
int type(const std::string& text) {
    Document document;
    parse(text, document);
    if (document.HasParseError()) return 0;
    if (document.IsObject()) return 3;
    if (document.IsArray()) return 4;
    return 0;
}

// HasMember may only be asked of an object, so the kind test has to come first.
bool has(const Value& value, const char* name) {
    return name && value.IsObject() && value.HasMember(name);
}

bool read(const Value& value, bool& out) {
    if (!value.IsBool()) return false;
    out = value.GetBool();
    return true;
}

// Pairs each integer type with the library's check and getter of matching signedness. Real numbers
// fail the integer checks, so 1.0 is not read as an integer.
#define ORV_JSON_READ_NARROW(T, check, get) \
    bool read(const Value& value, T& out) { \
        if (!value.check()) return false;   \
        out = static_cast<T>(value.get());  \
        return true;                        \
    }
ORV_JSON_READ_NARROW(int8_t, IsInt, GetInt)
ORV_JSON_READ_NARROW(int16_t, IsInt, GetInt)
ORV_JSON_READ_NARROW(int32_t, IsInt, GetInt)
ORV_JSON_READ_NARROW(uint8_t, IsUint, GetUint)
ORV_JSON_READ_NARROW(uint16_t, IsUint, GetUint)
ORV_JSON_READ_NARROW(uint32_t, IsUint, GetUint)
ORV_JSON_READ_NARROW(long, IsInt64, GetInt64)
ORV_JSON_READ_NARROW(long long, IsInt64, GetInt64)
ORV_JSON_READ_NARROW(unsigned long, IsUint64, GetUint64)
ORV_JSON_READ_NARROW(unsigned long long, IsUint64, GetUint64)
#undef ORV_JSON_READ_NARROW

bool read(const Value& value, double& out) {
    if (!value.IsDouble()) return false;
    out = value.GetDouble();
    return true;
}

// The range test comes before the cast because converting a double beyond the float range is
// undefined; 1e39 is refused. As with double, an integer such as 1 is refused while 1.0 is taken.
bool read(const Value& value, float& out) {
    if (!value.IsDouble()) return false;
    const double x = value.GetDouble();
    if (x < -3.4028234e38 || x > 3.4028234e38) return false;
    out = static_cast<float>(x);
    return true;
}

// The length is passed along so that a string with zero characters inside arrives whole.
bool read(const Value& value, std::string& out) {
    if (!value.IsString()) return false;
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool write(Value& value, bool x, Allocator& allocator) {
    return store(value, x, allocator);
}
bool write(Value& value, int32_t x, Allocator& allocator) {
    return store(value, x, allocator);
}
bool write(Value& value, uint32_t x, Allocator& allocator) {
    return store(value, x, allocator);
}
bool write(Value& value, int64_t x, Allocator& allocator) {
    return store(value, x, allocator);
}
bool write(Value& value, uint64_t x, Allocator& allocator) {
    return store(value, x, allocator);
}
// Where int64_t is long, long long is a separate type that matches no constructor of Value
// exactly; the cast settles which one is meant.
bool write(Value& value, long long x, Allocator& allocator) {
    return store(value, static_cast<int64_t>(x), allocator);
}
bool write(Value& value, unsigned long long x, Allocator& allocator) {
    return store(value, static_cast<uint64_t>(x), allocator);
}
bool write(Value& value, double x, Allocator& allocator) {
    return store(value, x, allocator);
}
bool write(Value& value, float x, Allocator& allocator) {
    return store(value, x, allocator);
}

bool write(Value& value, const std::string& x, Allocator& allocator) {
    // The characters are copied into the allocator's memory, so the tree does not depend on x, but
    // the allocator must outlive the value. PushBack and the assignment below both move the copy,
    // leaving it null.
    Value copy(x.data(), static_cast<SizeType>(x.size()), allocator);
    if (value.IsArray()) {
        value.PushBack(copy, allocator);
    } else {
        value = copy;
    }
    return true;
}

// The null test is needed because building a std::string from null is undefined.
bool write(Value& value, const char* x, Allocator& allocator) {
    if (!x) return false;
    return write(value, std::string(x), allocator);
}

bool write(std::string& text, const Value& value) {
    StringBuffer buffer;
    Writer<StringBuffer> writer(buffer);
    value.Accept(writer);
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

bool write(std::string& text, const Document& document) {
    // The cast selects the Value overload; without it this function would call itself forever.
    return write(text, static_cast<const Value&>(document));
}

bool read_name(const char* name, int8_t& out) {
    return readSignedName(name, out);
}
bool read_name(const char* name, int16_t& out) {
    return readSignedName(name, out);
}
bool read_name(const char* name, int32_t& out) {
    return readSignedName(name, out);
}
bool read_name(const char* name, long& out) {
    return readSignedName(name, out);
}
bool read_name(const char* name, long long& out) {
    return readSignedName(name, out);
}
bool read_name(const char* name, uint8_t& out) {
    return readUnsignedName(name, out);
}
bool read_name(const char* name, uint16_t& out) {
    return readUnsignedName(name, out);
}
bool read_name(const char* name, uint32_t& out) {
    return readUnsignedName(name, out);
}
bool read_name(const char* name, unsigned long& out) {
    return readUnsignedName(name, out);
}
bool read_name(const char* name, unsigned long long& out) {
    return readUnsignedName(name, out);
}

bool read_name(const char* name, std::string& out) {
    if (!name) return false;
    out = name;
    return true;
}

std::string write_name(const std::string& name) {
    return name;
}

// The root gets its kind before the object writes itself, because the typed writes append only
// when they find an array already there.
std::string Serialize::to_string() const {
    Document document;
    if (type() == 4) {
        document.SetArray();
    } else {
        document.SetObject();
    }
    if (!write(document, document.GetAllocator())) return {};
    std::string text;
    // The qualification is needed because the class's own write hides the free functions of that
    // name.
    Utils::write(text, document);
    return text;
}

// A null root counts as success without calling the virtual read, so the object keeps the fields
// it had. Failures do not touch ERROR_TEXT.
bool Serialize::from(const std::string& text) {
    if (text.empty()) return false;
    Document document;
    parse(text, document);
    if (document.HasParseError()) return false;
    if (document.IsNull()) return true;
    if (document.IsObject() || document.IsArray()) return read(document);
    return false;
}

}  // namespace rapidjson::Utils
