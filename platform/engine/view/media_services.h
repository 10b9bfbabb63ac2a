// The media services of a context: its texture store, sheet-frame store and text metrics, installed as the
// current ones while the context lives, and the phase-6 hook that writes pending render-target saves
// (reported as pending work until written).
#pragma once

namespace engine {

class Context;

// Called once by the context's constructor.
void installMediaServices(Context& context);

}  // namespace engine
