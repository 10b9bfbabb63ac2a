/*
 * Filters a frame's recorded draw commands by kind and folds them into one 64-bit number for
 * comparing whole frames.
 */
#include "testing/draw_queries.h"

#include <cmath>
#include <cstring>

namespace engine::test {
namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
    void text(std::string_view s) {
        const uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    template <class T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

// The pointers lead into the vector given to the constructor and dangle once it changes or dies.
// An empty kind matches only commands whose kind is empty, unlike in names().
std::vector<const DrawCommand*> DrawQueries::commandsOf(std::string_view kind) const {
    std::vector<const DrawCommand*> out;
    for (const auto& c : commands_) {
        if (c.kind == kind) out.push_back(&c);
    }
    return out;
}

std::vector<std::string> DrawQueries::names(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& c : commands_) {
        if (kind.empty() || c.kind == kind) out.push_back(c.name);
    }
    return out;
}

uint64_t DrawQueries::hash() const {
    Fnv f;
    for (const auto& c : commands_) {
        f.text(c.kind);
        f.text(c.name);
        // Rounding to thousandths hides tiny float differences: 1.2341 and 1.2344 both become
        // 1234.
        for (float m : c.transform.m)
            f.value(static_cast<int64_t>(std::llround(double(m) * 1000)));
        f.value(static_cast<int64_t>(std::llround(double(c.globalZ) * 1000)));
        f.value(c.textureId);
        f.value(c.blend.src);
        f.value(c.blend.dst);
        f.value(c.color.r);
        f.value(c.color.g);
        f.value(c.color.b);
        f.value(c.color.a);
        f.text(c.text);
        f.value(c.quadCount);
    }
    return f.h;
}

}  // namespace engine::test
