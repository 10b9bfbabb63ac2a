// The control fixture with every one of the 24 control types declared (as the editor's
// descriptions give their value kinds), for the tests of list views, containers, game-pad controls,
// video boxes, sliders, rich texts and tab bars.
//
//   class FlowTest : public uitest::ExtraControlTest {};
//   TEST_F(FlowTest, Rows) {
//       loadLayout(std::string(uitest::kAllControlTypes) + "form f\n  p UIFlowLayoutPanel rect 0 0 300
//       200\n");
//   }
#pragma once

#include "ControlFixture.h"

namespace uitest {

inline constexpr const char* kAllControlTypes = R"(
type UIAniBox I I I U I I I I I
type UIButton I I I I I I I I I I I
type UILabelTTF I I I S S I U I I I U I U I I U I I I I I I F F I I
type UILabelFNT I I I S S I U I I U I I I I I I F F I S I F F
type UIProgressBar I I I S I U I I I I S U I I I F F I
type UICheckBox I I I I I I I I I I
type UICheckBoxGroup I I I S
type UIMultiLayerCheckBoxGroup I I I S S I I
type UIListView I I I I I I F I I I I I I
type UISkillButton I I I I I I I I I S I U I
type UIJoyStick I I I I
type UISlider I I I S U S S I I
type UIRichTextSimple I I I S I S U I I I
type UIEditBox I I I S S S U U I I I I I I
type UIJoyStickWithFourButton I I I I F F F F F F F F F F F F
type UIFlowLayoutPanel I I F F I I I
type UIShrinkGroup I I S S I F S
type UIParticleBox I I F S I I
type UIScale9SpriteBox I I S F F F F U I I
type UIVideoPlayBox I S I I I I
type UIClipBox F U I I S I
type UIRelativeBox I I I F
type UIBGSprite I I S I I U
type UIDynamicCheckBoxGroup I I I S S I I S F F F F F I S S F F I F I S I I I I I S S F F S I S
anifile ui_a
anifile ui_b
)";

class ExtraControlTest : public ControlTest {
protected:
    void load(const std::string& forms) { loadLayout(std::string(kAllControlTypes) + forms); }

    // How often the editor action ran (through the recording runner), and whether it did.
    long timesRan(int id) const {
        long count = 0;
        for (const ActionCall& call : actionCalls)
            count += call.id == id;
        return count;
    }
    bool ran(int id) const { return timesRan(id) > 0; }
};

}  // namespace uitest
