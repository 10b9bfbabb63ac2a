// How controls and forms run editor actions by id (their enter and out actions, tags 100 and 101):
// through the editor action data (cc::VelmActionDataManager::runActionByNodeBy), or through a runner
// installed in its place (tests stand in for the action data this way):
//   cc::UIEditorActions::setRunner([](engine::Node* node, int id, const cc::ActionWrapper& wrap, int tag) {
//       ...
//       return whetherAnActionNowRunsOnTheNode;
//   });
// An id that builds no action runs nothing; a pop-up whose out action runs nothing closes directly
// (cc::UIBase::runOutActionBy).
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

    // An empty runner puts the editor action data back.
    static void setRunner(Runner runner);
    // False (nothing happens) without a node or an id >= 0.
    static bool runBy(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag);
    // Runs a fresh copy of the action as it is, without the record's initial state (what the
    // controls' press, release, click and state actions do); through the installed runner when one
    // is set. Answers whether an action now runs on the node.
    static bool runGameAction(engine::Node* node, int actionId, const ActionWrapper& wrapper = nullptr,
                              int tag = -1);
};

}  // namespace cc
