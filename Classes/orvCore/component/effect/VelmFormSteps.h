// The instant steps of editor actions that act on forms through the form manager (type ids 45 to 49,
// 54, 55, 57, 58, 60 and 61), and the runner through which controls play their editor actions.
#pragma once

namespace cc {

class VelmActionDataManager;

void registerFormSteps(VelmActionDataManager& actions);
// Lets controls and forms run their enter and out actions by id through the action data manager.
void installEditorActionRunner();

}  // namespace cc
