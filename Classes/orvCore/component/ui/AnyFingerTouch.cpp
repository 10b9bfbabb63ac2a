/*
 * Turns multi-touch handlers into one non-swallowing engine listener that passes each touch on as
 * a batch of one.
 */
#include "orvCore/component/ui/AnyFingerTouch.h"

#include <memory>
#include <utility>

namespace cc {

engine::TouchListener* createAnyFingerListener(AnyFingerHandlers handlers) {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(false);
    // The four callbacks share this one copy, which outlives the call.
    auto shared = std::make_shared<const AnyFingerHandlers>(std::move(handlers));
    auto forward = [shared](AnyFingerHandlers::Batch AnyFingerHandlers::*handler) {
        return [shared, handler](engine::Touch* touch, engine::Event* event) {
            if (const AnyFingerHandlers::Batch& call = (*shared).*handler) call({touch}, event);
        };
    };
    listener->onBegan = [shared](engine::Touch* touch, engine::Event* event) {
        // This must run before tracks, which looks for the id the control records here; without
        // tracks the touch is not claimed.
        if (shared->began) shared->began({touch}, event);
        return shared->tracks && shared->tracks(touch->id());
    };
    listener->onMoved = forward(&AnyFingerHandlers::moved);
    listener->onEnded = forward(&AnyFingerHandlers::ended);
    listener->onCancelled = forward(&AnyFingerHandlers::cancelled);
    return listener;
}

}  // namespace cc
