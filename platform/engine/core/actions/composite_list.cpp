/*
 * Filters the child list of a composite, keeping the order of the usable children. Logged
 * positions refer to the list as given, not to the result: in {a, null, b} child 1 is reported and
 * b moves to index 1.
 */
#include "engine/core/actions/composite_list.h"

#include "engine/services/log.h"

namespace engine::act {

std::vector<Action*> keepFiniteChildren(const char* composite, const std::vector<Action*>& children) {
    std::vector<Action*> kept;
    kept.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        Action* child = children[i];
        if (!child) {
            log::tagged("engine", log::Level::Warn, "%s: child %d is null; skipped", composite,
                        static_cast<int>(i));
        } else if (!child->isFinite()) {
            log::tagged("engine", log::Level::Warn, "%s: child %d never ends; skipped", composite,
                        static_cast<int>(i));
        } else {
            kept.push_back(child);
        }
    }
    return kept;
}

}  // namespace engine::act
