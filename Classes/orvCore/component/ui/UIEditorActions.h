// How controls and forms run editor actions by id (their enter and out actions, tags 100 and 101).
//
// The action creator installs the runner when it starts:
//   cc::UIEditorActions::setRunner([](engine::Node* node, int id, const cc::ActionWrapper& wrap, int tag) {
//       ... cc::VelmActionDataManager::runActionByNodeBy(node, id, wrap, tag) ...
//       return whetherAnActionNowRunsOnTheNode;
//   });
// Until a runner is installed no id builds an action: a control's enter action is absent (as for id
// -1) and an out action ends at once, so a pop-up closes directly (cc::UIBase::runOutActionBy).
#pragma once

#include <functional>

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace cc {

// Wraps or replaces a built action (null when none was built); answers what is to run, or null.
using ActionWrapper = std::function<engine::Action*(engine::Action*)>;

class UIEditorActions {
public:
    // Runs editor action `actionId` (>= 0) on the node: the record's initial state, a fresh copy of
    // its action, passed through the wrapper when one is set, tagged (tag >= 0) and run. Answers
    // whether an action now runs on the node.
    using Runner =
        std::function<bool(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag)>;

    static void setRunner(Runner runner);
    static bool hasRunner();
    // False (nothing happens) without a runner, a node or an id >= 0.
    static bool runBy(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag);
};

}  // namespace cc
