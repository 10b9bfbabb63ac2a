// orv::UIFormTeach: the form "teach", the tutorial tip, built from its editor layout by the form
// registry. The play layer opens it on a level's first try when the level has a tutorial entry, and
// learns that the tip is gone through the form's out delegate.
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormTeach : public cc::CreateSimpleT<UIFormTeach, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "teach";

    explicit UIFormTeach(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }

    // The tip's animation, shown in the animated box "tb1" once the form's controls are wired.
    void initWithAni(const cc::AnimationID& animation) { animation_ = animation; }
    const cc::AnimationID& getAnimation() const { return animation_; }

private:
    cc::AnimationID animation_;
};

}  // namespace orv
