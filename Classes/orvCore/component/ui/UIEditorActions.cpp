/*
 * Starts editor actions on a node by number. One shared runner, when installed, takes over both
 * entry points; otherwise VelmActionDataManager supplies the action.
 */
#include "orvCore/component/ui/UIEditorActions.h"

#include <utility>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

namespace cc {
namespace {

UIEditorActions::Runner& runnerSlot() {
    // Created on first use and empty until setRunner fills it; setting an empty runner brings back
    // the manager path.
    static UIEditorActions::Runner runner;
    return runner;
}

}  // namespace

void UIEditorActions::setRunner(Runner runner) {
    runnerSlot() = std::move(runner);
}

bool UIEditorActions::runBy(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag) {
    if (!node || actionId < 0) return false;
    if (!runnerSlot())
        return VelmActionDataManager::getInstance()->runActionByNodeBy(node, actionId, wrapper, tag);
    // A copy: the runner may replace itself while it runs.
    const Runner runner = runnerSlot();
    return runner(node, actionId, wrapper, tag);
}

bool UIEditorActions::runGameAction(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag) {
    if (!node || actionId < 0) return false;
    if (runnerSlot()) {
        const Runner runner = runnerSlot();
        return runner(node, actionId, wrapper, tag);
    }
    engine::Action* action = VelmActionDataManager::getInstance()->getGameActionBy(actionId);
    if (!action) return false;
    // The wrapper may return another action, or null to cancel the run. The tag is set afterwards
    // so that it lands on the action that really runs.
    if (wrapper) action = wrapper(action);
    if (!action) return false;
    if (tag >= 0) action->setTag(tag);
    return node->run(action) != nullptr;
}

}  // namespace cc
