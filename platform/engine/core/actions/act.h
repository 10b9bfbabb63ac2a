// The action catalogue: every factory of engine::act in one include.
//
//   node->run(act::sequence({act::delay(0.5), act::call([] { ... })}));
//   node->run(act::ease(act::Ease::SineOut, act::moveBy(0.3, {0, 54})));
//
// Factories return autoreleased actions (null where documented); run() retains what it runs.
#pragma once

#include "engine/core/actions/ease.h"
#include "engine/core/actions/eased.h"
#include "engine/core/actions/frames.h"
#include "engine/core/actions/instant.h"
#include "engine/core/actions/look.h"
#include "engine/core/actions/move.h"
#include "engine/core/actions/orbit.h"
#include "engine/core/actions/progress.h"
#include "engine/core/actions/repeat.h"
#include "engine/core/actions/sequence.h"
#include "engine/core/actions/spawn.h"
#include "engine/core/actions/speed.h"
#include "engine/core/actions/spline.h"
#include "engine/core/actions/targeted.h"
#include "engine/core/actions/timed.h"
#include "engine/core/actions/transform.h"
