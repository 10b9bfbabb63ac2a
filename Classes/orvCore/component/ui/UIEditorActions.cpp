#include "orvCore/component/ui/UIEditorActions.h"

#include <utility>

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

bool UIEditorActions::hasRunner() {
    return static_cast<bool>(runnerSlot());
}

bool UIEditorActions::runBy(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag) {
    if (!node || actionId < 0 || !hasRunner()) return false;
    // A copy: the runner may replace itself while it runs.
    const Runner runner = runnerSlot();
    return runner(node, actionId, wrapper, tag);
}

}  // namespace cc
