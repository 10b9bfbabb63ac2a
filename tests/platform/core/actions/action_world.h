// Fixture of the catalogue tests: the core frame phases (see core_world.h) and nodes on a running
// stage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../core_world.h"
#include "engine/core/actions/act.h"

namespace engine::test {

class ActionWorld : public CoreWorld {
protected:
    // A node on the running stage.
    Node* makeNode() {
        Node* node = Node::create();
        stage()->add(node);
        return node;
    }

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
        return act::call([this, name] { trace.push_back(name + "@" + std::to_string(frameIndex)); });
    }

    std::vector<std::string> trace;
};

}  // namespace engine::test
