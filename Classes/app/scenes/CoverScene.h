// orv::CoverScene (game state 2): the title screen, showing the form "cover". Every key goes to the
// developer panel's key hook; the panel's jump-to-level event starts that level.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class CoverScene : public cc::CreateT<CoverScene, cc::BaseScene> {
public:
    static constexpr const char* kMainForm = "cover";
    // The fade into a level started by the jump-to-level event.
    static constexpr float kJumpLevelFade = 1.5f;

    bool init() override;
};

}  // namespace orv
