// The instant steps of editor actions that act on forms through the form manager (type ids 45 to 49,
// 54, 55, 57, 58, 60 and 61).
#pragma once

namespace cc {

class VelmActionDataManager;

void registerFormSteps(VelmActionDataManager& actions);

}  // namespace cc
