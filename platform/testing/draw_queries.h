// Queries over the draw commands recorded in a frame.
//
//   auto draws = harness.draws();
//   EXPECT_EQ(draws.commandsOf("sprite").size(), 3u);
//   EXPECT_EQ(draws.names(), (std::vector<std::string>{"bg", "ball", "hud"}));
//   EXPECT_EQ(draws.hash(), 0x1234abcdu);        // golden frame
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/draw.h"

namespace engine::test {

class DrawQueries {
public:
    explicit DrawQueries(const std::vector<DrawCommand>& commands) : commands_(commands) {}

    const std::vector<DrawCommand>& all() const { return commands_; }
    size_t size() const { return commands_.size(); }
    std::vector<const DrawCommand*> commandsOf(std::string_view kind) const;
    // Node names of the commands in recorded order (of one kind when given).
    std::vector<std::string> names(std::string_view kind = {}) const;
    // A hash of every recorded field (transforms rounded to 1/1000), for golden frames.
    uint64_t hash() const;

private:
    const std::vector<DrawCommand>& commands_;
};

}  // namespace engine::test
