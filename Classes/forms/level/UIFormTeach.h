// orv::UIFormTeach: the form "teach", the tutorial tip. The play layer opens it when a level with a
// tutorial entry is entered on a first try, shows one animation in "tb1" (through TeachTip, the
// layer's view of it) and learns that the tip is gone through the form's out delegate; the close
// button "bt2" plays the form's out action:
//
//   auto* tip = dynamic_cast<orv::UIFormTeach*>(ui->popUpFormByName("teach", false));
//   if (tip) {
//       tip->initWithAni(row.animation);
//       tip->onOutActionDelegate += [](cc::UIBase*) { ... };   // the tip goes
//   }
#pragma once

#include "gameplay/layer/TeachTip.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace cc {
class Spine;
}

namespace orv {

class UIFormTeach : public cc::CreateSimpleT<UIFormTeach, cc::UICustomBase>, public TeachTip {
public:
    static constexpr const char* kFormName = "teach";

    explicit UIFormTeach(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormTeach() override;

    // The tip's animation in the animated box "tb1".
    void initWithAni(const cc::AnimationID& animation) override;
    // A ready skeleton as a child of "tb1"; nothing for null.
    void initWithAni(cc::Spine* skeleton);

    // The animation last given to initWithAni.
    const cc::AnimationID& getAnimation() const { return animation_; }

private:
    cc::AnimationID animation_;
};

}  // namespace orv
