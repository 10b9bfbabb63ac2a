// Value: a small dynamic value, as property lists, particle descriptions and tile-map objects hold
// them: null, bool, int, double, string, bytes, array or map.
//
// Readers convert leniently, the way data files are read: asInt() of the string "12" is 12, asBool()
// of "true" or a non-zero number is true, and a value of the wrong kind gives the default. Maps keep
// their keys sorted, so walks are deterministic. A missing key reads as the shared null value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value {
public:
    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value>;
    using Bytes = std::vector<uint8_t>;
    enum class Kind { Null, Bool, Int, Double, String, Bytes, Array, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t{i}) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(double{f}) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return kind() == Kind::String; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isMap() const { return kind() == Kind::Map; }

    // Lenient conversions (numbers from numeric strings and bools; bools from numbers and
    // "true"/"yes"/"1"); anything else gives the fallback.
    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    // Strings as they are, numbers and bools as text; other kinds give "".
    std::string asString() const;

    // Typed access; empty containers for other kinds.
    const Array& array() const;
    const Map& map() const;
    const Bytes& bytes() const;
    Array* arrayPtr() { return std::get_if<Array>(&v_); }
    Map* mapPtr() { return std::get_if<Map>(&v_); }

    // Map lookup: the shared null value when this is no map or the key is missing.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    // Array element: null when out of range or no array.
    const Value& at(size_t index) const;
    size_t size() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Array, Map> v_;
};

}  // namespace engine
