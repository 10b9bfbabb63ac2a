#include "orvCore/component/ui/UIEditorActions.h"

#include <utility>

#include "engine/core/action.h"
#include "orvCore/component/effect/VelmActionDataManager.h"

namespace cc {
namespace {

UIEditorActions::Runner& runnerSlot() {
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

}  // namespace cc
