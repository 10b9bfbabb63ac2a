// The check every reward from outside the program passes: a pair counts only for items 0..6 with a
// count of 1..1,000,000. Readers of servers, remote texts and data files drop the other pairs.
#pragma once

namespace cc {

inline constexpr int kMaxGrantCount = 1000000;

inline bool isGrantable(int id, int count) {
    return id >= 0 && id <= 6 && count >= 1 && count <= kMaxGrantCount;
}

}  // namespace cc
