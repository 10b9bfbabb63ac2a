// Child lists of the composites: null and endless children are skipped with a log line.
#pragma once

#include <vector>

#include "engine/core/action.h"

namespace engine::act {

std::vector<Action*> keepFiniteChildren(const char* composite, const std::vector<Action*>& children);

}  // namespace engine::act
