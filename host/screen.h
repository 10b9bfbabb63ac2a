// What is on the app's screen, as the host program looks at it: the running scene and main form,
// the pop-ups, elements of a form by editor name, whether a control shows and takes taps, and where
// a finger touches it. Nothing here changes the app.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Node;
}
namespace cc {
class UIBase;
}

namespace orv::host::screen {

// The running scene's class name ("orv::CoverScene"), "(none)" without one.
std::string sceneName();
// The running main form (layer 0) and its name ("" without one).
cc::UIBase* mainForm();
std::string mainFormName();
// The newest pop-up of that form name, or null; the name of the newest pop-up, "" without one.
cc::UIBase* popUp(const std::string& name);
std::string topPopUpName();

// No scene transition is under way: the engine drops every touch while one runs.
bool inputOpen();

// An element of the form by editor name, or null.
cc::UIBase* element(cc::UIBase* form, const std::string& name);
// The node and every ancestor are visible and it stands in the running scene.
bool isShown(const engine::Node* node);
// Shown, switched on for touch, not blocked, inside the visible screen, and the screen takes touches.
bool isTappable(cc::UIBase* control);
// The centre of the control's touch rectangle in world space.
engine::Vec2 centreOf(cc::UIBase* control);

// The first node below the root (depth first, children in order) that passes the test, or null.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& test);
// The same below the running scene.
engine::Node* findInScene(const std::function<bool(engine::Node*)>& test);

}  // namespace orv::host::screen
