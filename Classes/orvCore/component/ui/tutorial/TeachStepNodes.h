// What the tutorial step types build and take down on the tutorial layer: the black mask, the holes
// in it, the pointer animation, the text box; editor actions on them; the step's completion and the
// simulated tap.
//
// Step rectangles and points are in view coordinates (design units, origin top left); nodes stand at
// a rectangle's centre turned into the engine's coordinates (x, design height - y). The game's
// control step works in world coordinates and passes world points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace cc {

class UITeachLayerBase;

namespace teachsteps {

// A touch's location in view coordinates (design units, origin top left).
engine::Vec2 viewLocation(const engine::Touch* touch);
// A view-coordinate point in the engine's coordinates.
engine::Vec2 toEngine(engine::Vec2 viewPoint);
inline engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.midX(), rect.midY()};
}

// Runs an editor action on the node (nothing for a negative id); answers whether one runs.
bool runAction(engine::Node* node, int actionId);
// Runs the action, then `then`; without an action `then` is called at once.
void runActionThen(engine::Node* node, int actionId, std::function<void()> then);

// The black mask (tag 10) inside the clipping node, made when absent; its opacity when given (>= 0).
engine::Node* ensureMask(UITeachLayerBase* layer, int opacity = -1);
engine::Node* getMask(UITeachLayerBase* layer);
// A hole: the stencil picture stretched over (centre, size) in a node of the stencil, with the tag,
// and its enter action.
engine::Node* addHole(UITeachLayerBase* layer, int tag, engine::Vec2 centre, engine::Size size,
                      const std::string& stencilImage, int enterActionId);

struct TextBox {
    std::string text;
    engine::Rect textRect;  // view coordinates: the rich text's rectangle
    engine::Vec2 position;  // engine coordinates of the box
    engine::Vec2 labelPosition;
    std::string background;
    engine::Vec2 capsOrigin;  // cap insets: (x, y), applied when both are non-zero
    engine::Vec2 capsSize;    // (width, height)
    engine::Vec2 margin;      // each side of the background
    float verticalSpace = 0;
    int enterActionId = -1;
};
// The text box (tag 14): a rich-text label and, when given, a nine-slice background below it sized
// to the label's real size plus twice the margin.
engine::Node* addTextBox(UITeachLayerBase* layer, const TextBox& box);
// The pointer (tag 13): an animation of (UI animation file id, action id) when both are >= 0.
engine::Node* addPointer(UITeachLayerBase* layer, const std::vector<int>& animation, engine::Vec2 position,
                         int enterActionId);

// Takes a node out: tag -1, then its exit action followed by its removal, or removal at once.
void removeNode(engine::Node* node, int exitActionId);
// The layer's (or the stencil's, for holes) child of the tag, taken out as above.
void removeTagged(UITeachLayerBase* layer, int tag, int exitActionId);

// A tap at a point in engine coordinates, through the view: touch 0 begins now, ends on the next
// main-thread turn. The steps' timed completions tap the middle of their rectangle.
void simulateTap(engine::Vec2 point);

}  // namespace teachsteps
}  // namespace cc
