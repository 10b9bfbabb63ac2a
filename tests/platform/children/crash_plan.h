// The plan the settings crash child follows and the crash test checks against: a burst of sets
// over a few keys whose kinds keep changing, with one long string write in the middle.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/settings.h"

namespace crash_plan {

inline constexpr int kOps = 3000;
inline constexpr int kLongOp = 300;  // announced with "begin <i>" before it starts
inline constexpr size_t kLongBytes = 16u * 1024 * 1024;
inline constexpr int kKeys = 41;

struct Op {
    std::string key;
    engine::Settings::Kind kind;
    int index;
};

inline Op op(int i) {
    using Kind = engine::Settings::Kind;
    static constexpr Kind kinds[] = {Kind::Bool, Kind::Int, Kind::Float, Kind::Double, Kind::String};
    // Each pass over the keys shifts the kinds, so keys change kind as the burst goes on.
    const Kind kind = i == kLongOp ? Kind::String : kinds[(i + i / kKeys) % 5];
    return Op{"UserDefault_k" + std::to_string(i % kKeys), kind, i};
}

inline const std::string& longValue() {
    static const std::string value = [] {
        std::string s(kLongBytes, '\0');
        for (size_t j = 0; j < s.size(); ++j)
            s[j] = static_cast<char>('a' + (j * 7 + j / 4096) % 26);
        return s;
    }();
    return value;
}

inline std::string stringValue(int i) {
    if (i == kLongOp) return longValue();
    return "v" + std::to_string(i) + std::string(static_cast<size_t>(i % 17), '#');
}

inline void apply(engine::Settings& s, const Op& o) {
    using Kind = engine::Settings::Kind;
    switch (o.kind) {
        case Kind::Bool:
            s.setBool(o.key, o.index % 2 == 0);
            break;
        case Kind::Int:
            s.setInt(o.key, o.index * 7919 - 1000000);
            break;
        case Kind::Float:
            s.setFloat(o.key, static_cast<float>(o.index) * 0.37f);
            break;
        case Kind::Double:
            s.setDouble(o.key, 1.0e9 + o.index * 1.0e-3);
            break;
        case Kind::String:
            s.setString(o.key, stringValue(o.index));
            break;
    }
}

// True when the store holds exactly what op o wrote, with its kind.
inline bool holds(engine::Settings& s, const Op& o) {
    using Kind = engine::Settings::Kind;
    if (s.kindOf(o.key) != o.kind) return false;
    switch (o.kind) {
        case Kind::Bool:
            return s.getBool(o.key, o.index % 2 != 0) == (o.index % 2 == 0);
        case Kind::Int:
            return s.getInt(o.key, 0) == o.index * 7919 - 1000000;
        case Kind::Float:
            return s.getFloat(o.key, -1.0f) == static_cast<float>(o.index) * 0.37f;
        case Kind::Double:
            return s.getDouble(o.key, -1.0) == 1.0e9 + o.index * 1.0e-3;
        case Kind::String:
            return s.getString(o.key, "-") == stringValue(o.index);
    }
    return false;
}

}  // namespace crash_plan
