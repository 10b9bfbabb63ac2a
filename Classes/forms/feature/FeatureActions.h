// Editor actions with a continuation, for the feature forms' sequences: the editor action plays on
// the node and the steps after it run when it ends. An id the editor data lacks skips only its own
// movement: the steps still run on the node, so a chain never stalls on missing data.
//
//   orv::feature::runActionThen(panel, 45, {engine::act::call([] { done(); })});
#pragma once

#include <vector>

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace orv::feature {

// Runs (editor action, then...) on the node; with no editor action, (then...) alone. Nothing for a
// null node.
void runActionThen(engine::Node* node, int actionId, const std::vector<engine::Action*>& then);
// Runs the editor action alone (no continuation); nothing for a null node or an unknown id.
void runAction(engine::Node* node, int actionId);

}  // namespace orv::feature
