/*
 * Maps a control type id to a function that builds the matching control class. Asking for a
 * creator builds nothing; the control is made when the returned function is called with a form
 * name, an element name and a record. The two functions here switch over the same ids, so one
 * tells which class is used and the other whether there is one at all.
 */
#include "orvCore/component/ui/UIControlCreators.h"

#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIBGSprite.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UICheckBox.h"
#include "orvCore/component/ui/UICheckBoxGroup.h"
#include "orvCore/component/ui/UIClipBox.h"
#include "orvCore/component/ui/UIDynamicCheckBoxGroup.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "orvCore/component/ui/UIFlowLayoutPanel.h"
#include "orvCore/component/ui/UIJoyStick.h"
#include "orvCore/component/ui/UIJoyStickWithFourButton.h"
#include "orvCore/component/ui/UILabelFNT.h"
#include "orvCore/component/ui/UILabelTTF.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/UIMultiLayerCheckBoxGroup.h"
#include "orvCore/component/ui/UIParticleBox.h"
#include "orvCore/component/ui/UIPlainControl.h"
#include "orvCore/component/ui/UIProgressBar.h"
#include "orvCore/component/ui/UIRelativeBox.h"
#include "orvCore/component/ui/UIScale9SpriteBox.h"
#include "orvCore/component/ui/UIShrinkGroup.h"
#include "orvCore/component/ui/UISkillButton.h"
#include "orvCore/component/ui/UISlider.h"
#include "orvCore/component/ui/UIVideoPlayBox.h"
#include "orvCore/component/ui/richtext/UIRichTextSimple.h"

namespace cc {

// Each case instantiates controlCreatorOf, whose lambda captures nothing and forwards its three
// arguments to the class's create. A new class therefore needs a create with those arguments and a
// result that converts to UIBase*, which is why the full class headers are included above.
UIManager::UIControlCreateFunc defaultControlCreator(int type) {
    switch (type) {
        case 0:
            return controlCreatorOf<UIAniBox>();
        case 1:
            return controlCreatorOf<UIButton>();
        case 2:
            return controlCreatorOf<UILabelTTF>();
        case 3:
            return controlCreatorOf<UILabelFNT>();
        case 4:
            return controlCreatorOf<UIProgressBar>();
        case 5:
            return controlCreatorOf<UICheckBox>();
        case 6:
            return controlCreatorOf<UICheckBoxGroup>();
        case 7:
            return controlCreatorOf<UIMultiLayerCheckBoxGroup>();
        case 8:
            return controlCreatorOf<UIListView>();
        case 9:
            return controlCreatorOf<UISkillButton>();
        case 10:
            return controlCreatorOf<UIJoyStick>();
        case 11:
            return controlCreatorOf<UISlider>();
        case 12:
            return controlCreatorOf<UIRichTextSimple>();
        case 13:
            return controlCreatorOf<UIEditBox>();
        case 14:
            return controlCreatorOf<UIJoyStickWithFourButton>();
        case 15:
            return controlCreatorOf<UIFlowLayoutPanel>();
        case 16:
            return controlCreatorOf<UIShrinkGroup>();
        case 17:
            return controlCreatorOf<UIParticleBox>();
        case 18:
            return controlCreatorOf<UIScale9SpriteBox>();
        case 19:
            return controlCreatorOf<UIVideoPlayBox>();
        case 20:
            return controlCreatorOf<UIClipBox>();
        case 21:
            return controlCreatorOf<UIRelativeBox>();
        case 22:
            return controlCreatorOf<UIBGSprite>();
        case 23:
            return controlCreatorOf<UIDynamicCheckBoxGroup>();
        // Negative ids land here as well, so the caller gets a usable creator for whatever id it
        // passes and need not test for an empty one.
        default:
            // Ids beyond the framework's 24 types.
            return createPlainControl;
    }
}

// Repeats the case list of defaultControlCreator by hand, so a type added there must be added here
// too, and kDefaultControlTypeCount raised if a loop up to that count is to reach it. For example,
// 23 answers true, while 24 and -1 answer false and get the plain control.
bool hasControlClass(int type) {
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace cc
