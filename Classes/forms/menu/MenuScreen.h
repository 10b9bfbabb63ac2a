// The screen size the menus lay themselves out on: the view's visible size, or the design size of
// the global configuration before a view exists.
#pragma once

#include "engine/core/math.h"

namespace menu {

engine::Size visibleSize();

}  // namespace menu
