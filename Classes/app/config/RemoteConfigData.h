// RemoteConfigData: one remote-configuration record. Every number is a float, even where the JSON
// member is an integer; callers truncate toward zero when they need an integer.
#pragma once

#include <climits>
#include <cmath>
#include <string>
#include <vector>

struct RemoteConfigData {
    float show = 0;  // 1 only for the JSON literal true
    float level = 0;
    float times = 0;
    float time = 0;
    float start_time = 0;
    float end_time = 0;
    float streak2_moves = 0;
    float streak4_moves = 0;
    float price = 0;
    float start_level = 0;
    // A fresh record has 0 here; a parsed record without the member has 1.
    float interval_level = 0;
    float moves = 0;
    float online = 0;
    float number = 0;
    // "level" given as an array: one [start_level, end_level, times, moves] per element.
    std::vector<std::vector<int>> levelRanges;
    std::string version;
};

// A record field as an integer, truncated toward zero; out-of-range values saturate, NaN reads 0.
inline int remoteInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
