// The platform's own headless demo: a small scene of nodes and actions, stepped frame by frame.
//
// It shows the layer working before the game can launch: a board of bubbles swaying on repeating
// sequences, a shooter turning, a banner blinking, a ticking timer, and bubbles popping (faded out,
// then removed) on a schedule. The report lists the frame count and the state of every node.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/view/context.h"

namespace orv::host {

class PlatformDemo {
public:
    // Builds the scene and runs it as the first scene of the context.
    void start(engine::Context& context);
    // Called after every frame: notes what happened (printed unless quiet).
    void afterFrame(uint64_t frame, std::ostream& out, bool quiet);
    // Frame count, frame time and one line per node of the scene graph.
    void report(engine::Context& context, std::ostream& out) const;

    int ticks() const { return ticks_; }
    int popped() const { return popped_; }
    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
    size_t printed_ = 0;
    int ticks_ = 0;
    int popped_ = 0;
};

// "name pos=(x, y) scale=s rot=r opacity=o visible=v actions=n"
std::string describeNode(const engine::Node& node);

}  // namespace orv::host
