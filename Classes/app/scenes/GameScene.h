// orv::GameScene (game state 4): a level being played, showing the form "battleui". The back key
// closes the top pop-up unless it is one of the level's result and offer forms.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class GameScene : public cc::CreateT<GameScene, cc::BaseScene> {
public:
    static constexpr const char* kMainForm = "battleui";
    // Pop-ups the back key leaves open in a level.
    static const std::vector<std::string> kBackKeyProtectedForms;

    bool init() override;
};

}  // namespace orv
