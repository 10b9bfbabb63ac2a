// Fixture of the catalogue tests: the engine harness with nodes on its running scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/actions/act.h"
#include "engine/core/node.h"
#include "engine/view/scene.h"
#include "testing/harness.h"

namespace engine::test {

class ActionWorld : public EngineTest {
protected:
    // A node on the running scene.
    Node* makeNode() {
        Node* node = Node::create();
        stage()->add(node);
        return node;
    }

    void frame(double dt = 1.0 / 60) { frames().step(dt); }
    void steps(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            frames().step(dt);
    }
    int frameIndex() const { return static_cast<int>(const_cast<ActionWorld*>(this)->frames().frame()); }

    // Steps frames until the node has no action left (at most `max`); answers the frames stepped.
    int runOut(Node* node, int max = 1000, double dt = 1.0 / 60) {
        int n = 0;
        while (node->runningActionCount() > 0 && n < max) {
            frame(dt);
            ++n;
        }
        return n;
    }

    // A call that appends "<name>@<frame>" to the trace.
    Action* mark(const std::string& name) {
        return act::call([this, name] { trace.push_back(name + "@" + std::to_string(frameIndex())); });
    }

    std::vector<std::string> trace;
};

}  // namespace engine::test
