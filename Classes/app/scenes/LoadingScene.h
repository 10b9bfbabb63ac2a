// orv::LoadingScene (game state 5): the transition screen, showing the form "zhuanchang". It listens
// for no keys. Nothing in the game asks for it.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class LoadingScene : public cc::CreateT<LoadingScene, cc::BaseScene> {
public:
    static constexpr const char* kMainForm = "zhuanchang";

    bool init() override;
};

}  // namespace orv
