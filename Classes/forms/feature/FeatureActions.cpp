/*
 * Plays an editor action on a node, alone or followed by the caller's steps. VelmActionDataManager
 * hands the action to a lambda that returns one sequence with the steps behind it; a flag records
 * whether that happened.
 */
#include "forms/feature/FeatureActions.h"

#include "engine/core/actions/act.h"
#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

namespace orv::feature {

void runActionThen(engine::Node* node, int actionId, const std::vector<engine::Action*>& then) {
    if (!node) return;
    // Held until one of the two paths has taken them.
    std::vector<engine::Ptr<engine::Action>> kept(then.begin(), then.end());
    bool wrapped = false;
    // The lambda holds locals by reference, so it has to be called before this function returns.
    cc::VelmActionDataManager::getInstance()->runActionByNodeBy(
        node, actionId, [&then, &wrapped](engine::Action* action) {
            wrapped = true;
            std::vector<engine::Action*> steps;
            if (action) steps.push_back(action);
            steps.insert(steps.end(), then.begin(), then.end());
            return engine::act::sequence(steps);
        });
    // Without that call nothing has taken the steps, so they start here.
    if (!wrapped) node->run(engine::act::sequence(then));
}

void runAction(engine::Node* node, int actionId) {
    if (node) cc::VelmActionDataManager::getInstance()->runActionByNode(node, actionId, -1);
}

}  // namespace orv::feature
