// orv::Goods: one reward entry, and the check every reward from outside the program passes.
#pragma once

#include <optional>
#include <string_view>

#include "orvCore/component/base/GrantRule.h"

namespace orv {

struct Goods {
    int id = 0;
    int count = 0;
};

// Rewards read from a server, a remote text or a data file count only for items 0..6 with a count
// of 1..1,000,000; other pairs are dropped by their reader.
using cc::isGrantable;
using cc::kMaxGrantCount;
inline bool isGrantable(const Goods& goods) {
    return isGrantable(goods.id, goods.count);
}

// A whole decimal count ("12"; no sign, blanks or other characters), or nothing when the text is
// not one or is above the grant limit.
inline std::optional<int> parseGrantCount(std::string_view text) {
    if (text.empty() || text.size() > 7) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxGrantCount) return std::nullopt;
    return value;
}

}  // namespace orv
