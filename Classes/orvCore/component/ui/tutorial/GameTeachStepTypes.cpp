/*
 * Runs the tutorial step in which the player must tap one control of an open form, and supplies
 * two placeholder steps that only claim touches. The step types are records of callbacks handed to
 * TeachManager, which get the tutorial and step number on each call and read their settings from
 * TeachDataManager through Fields. For the tap step, entering builds the hole, text box and
 * pointer; a touch beginning decides whether the layer lets it through; and a touch ending
 * completes the step or ends the tutorial. The update callback can finish the step by itself after
 * a set number of frames.
 */
#include "orvCore/component/ui/tutorial/GameTeachStepTypes.h"

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"
#include "orvCore/component/ui/tutorial/TeachStepNodes.h"

namespace orv {
namespace {

using cc::UITeachLayerBase;
using namespace cc::teachsteps;

// Numbered settings of one step. A field the step lacks reads as 0, -1 for an action, empty text,
// a zero rectangle or point, or the pair {-1, -1}, so the callers test for those values. The
// references point into the data manager's pools and are meant for immediate use.
struct Fields {
    int t, s;
    const cc::TeachDataManager* data = cc::TeachDataManager::getInstance();
    int integer(int f) const { return data->getTeachIntDataBy(t, s, f); }
    int action(int f) const { return data->getTeachActionDataBy(t, s, f); }
    float decimal(int f) const { return data->getTeachFloatDataBy(t, s, f); }
    const std::string& text(int f) const { return data->getTeachStringDataBy(t, s, f); }
    const engine::Rect& rect(int f) const { return data->getTeachRectDataBy(t, s, f); }
    const engine::Vec2& point(int f) const { return data->getTeachVec2DataBy(t, s, f); }
    const std::vector<int>& animation(int f) const { return data->getTeachAniDataBy(t, s, f); }
};

// Field 24 at 1 lets the touch reach what lies under the layer, but field 25 at 1 overrides that
// and swallows it.
void applySwallowing(UITeachLayerBase* layer, const Fields& f) {
    layer->setSwallowTouches(f.integer(24) != 1);
    if (f.integer(25) == 1) layer->setSwallowTouches(true);
}

void lockAndSwallow(UITeachLayerBase* layer) {
    layer->setTouchCallBackLocked(true);
    layer->setSwallowTouches(true);
}

// With field 25 at 1 a touch anywhere counts. Otherwise the control is looked up again, so one
// that has moved is hit where it is now, and one that is gone accepts nothing.
bool acceptedAt(const Fields& f, const engine::Touch* touch) {
    if (f.integer(25) == 1) return true;
    const std::optional<engine::Rect> target = GameTeachStepTypes::findControlRect(f.t, f.s);
    return target && target->contains(touch->location());
}

bool onSkipButton(UITeachLayerBase* layer, const engine::Touch* touch) {
    engine::Node* box = layer->childByTag(UITeachLayerBase::kTextBoxTag);
    engine::Node* skip = box ? box->childByName(GameTeachStepTypes::kSkipName) : nullptr;
    if (!skip) return false;
    // Tested in the button's own coordinates, so the position of the text box around it needs no
    // handling here.
    const engine::Vec2 local = skip->toLocal(touch->location());
    const engine::Size size = skip->contentSize();
    return engine::Rect(0, 0, size.width, size.height).contains(local);
}

// Takes the step's nodes off the layer with their leaving actions, then asks the runner for the
// next step.
void complete(UITeachLayerBase* layer, const Fields& f) {
    removeTagged(layer, UITeachLayerBase::kFirstHoleTag, f.action(5));
    removeTagged(layer, UITeachLayerBase::kTextBoxTag, f.action(23));
    removeTagged(layer, UITeachLayerBase::kPointerTag, f.action(9));
    cc::TeachManager::getInstance()->postNextTeachData();
}

void buildTextBox(UITeachLayerBase* layer, const Fields& f) {
    if (f.integer(12) != 1 || f.text(13).empty()) return;
    TextBox box;
    box.text = f.text(13);
    box.textRect = f.rect(14);
    const engine::Size visible = cc::GlobleConfig::getInstance()->designSize;
    // The rectangle's origin is an offset from the screen centre: on a 960 x 640 design size,
    // (-100, 50) puts the box at (380, 370).
    box.position = engine::Vec2{visible.width / 2, visible.height / 2} + box.textRect.origin;
    box.labelPosition = f.point(15);
    box.background = f.text(16);
    box.capsOrigin = f.point(18);
    box.capsSize = f.point(19);
    box.margin = f.point(20);
    box.verticalSpace = f.decimal(21);
    box.enterActionId = f.action(22);
    engine::Node* node = addTextBox(layer, box);
    if (!node) return;
    const std::vector<int>& animation = f.animation(17);
    // A step without this field yields {-1, -1} and gets no animation.
    if (animation.size() == 2 && animation[0] >= 0 && animation[1] >= 0) {
        const std::string& file = cc::UIManager::getInstance()->getAniFileNameByUIAniID(animation[0]);
        if (cc::AniPlayer* player =
                cc::AniPlayer::create(file, animation[1], 0, true, cc::APS_LOOP, cc::APT_FORWARD)) {
            node->add(player, -1);
            runAction(player, f.action(8));
        }
    }
    if (!f.text(26).empty()) {
        if (engine::Sprite* skip = engine::Sprite::create(f.text(26))) {
            skip->setName(GameTeachStepTypes::kSkipName);
            skip->setPosition(f.point(27));
            node->add(skip, 1);
        }
    }
}

}  // namespace

std::optional<engine::Rect> GameTeachStepTypes::findControlRect(int teach, int step) {
    const Fields f{teach, step};
    const std::string& formName = f.text(28);
    const std::string& elementName = f.text(29);
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::UIBase* form = ui->getFormByName(formName, 0);
    if (!form) form = ui->getTopPopUpFormByName(formName);
    cc::UIBase* element = form ? form->findChildByName(formName, elementName) : nullptr;
    if (!element) return std::nullopt;
    const engine::Vec2 centre = element->toWorld({0, 0});
    const engine::Size size = element->contentSize();
    // Turns the centre into a corner: centre (300, 200) and size 80 x 40 give a rectangle starting
    // at (260, 180).
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

cc::TeachSourceTypeCallBackData GameTeachStepTypes::tapControl() {
    cc::TeachSourceTypeCallBackData type;
    type.sourceType = kTapControl;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        // Stays locked until a touch begins in an accepted place, so a touch that began elsewhere
        // cannot complete the step by ending on the control.
        layer->setTouchCallBackLocked(true);
        if (engine::ClipNode* clip = layer->getClippingNode()) clip->setAlphaThreshold(f.decimal(3));
        const std::optional<engine::Rect> target = findControlRect(t, s);
        if (target && f.integer(0) == 1) {
            ensureMask(layer, f.integer(1));
            engine::Node* hole = addHole(layer, UITeachLayerBase::kFirstHoleTag, centreOf(*target),
                                         target->size, f.text(2), -1);
            // Touches are turned off only when there is an action whose end will turn them on
            // again.
            if (hole && f.action(4) >= 0) {
                // The layer takes no touch while the hole opens.
                layer->setTouchEnable(false);
                // The layer may be gone before the action ends, so the callback holds it weakly.
                cc::WeakNodeRef<UITeachLayerBase> owner(layer);
                runActionThen(hole, f.action(4), [owner] {
                    if (UITeachLayerBase* live = owner.get()) live->setTouchEnable(true);
                });
            }
        }
        buildTextBox(layer, f);
        if (target) addPointer(layer, f.animation(6), centreOf(*target) + f.point(7), f.action(8));
    };
    type.onTouchBeganCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event*, int t,
                                    int s) {
        const Fields f{t, s};
        // Returning false leaves the touch unclaimed: frame 19 still ignores it, frame 20 is the
        // first to handle it.
        if (layer->getFramesInStep() < kTapControlBlindFrames) return false;
        if (acceptedAt(f, touch)) {
            layer->setTouchCallBackLocked(false);
            applySwallowing(layer, f);
        } else {
            lockAndSwallow(layer);
        }
        return true;
    };
    type.onTouchEndedCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event*, int t,
                                    int s) {
        const Fields f{t, s};
        // Comes before the acceptance check, because the skip button normally lies outside the
        // control and its touch has locked the layer.
        if (onSkipButton(layer, touch)) {
            cc::TeachManager::getInstance()->setTeachEnd();
            return;
        }
        if (!acceptedAt(f, touch) || layer->isTouchCallBackLocked()) {
            lockAndSwallow(layer);
            return;
        }
        layer->setTouchCallBackLocked(false);
        applySwallowing(layer, f);
        // An accepted tap before the frame count in field 10 does not end the step; the player has
        // to tap again.
        if (layer->getFramesInStep() >= f.integer(10)) complete(layer, f);
    };
    type.onUpdateCallBack_ = [](UITeachLayerBase* layer, int t, int s, float) {
        const Fields f{t, s};
        const int after = f.integer(11);
        // Compared for equality so that it fires on a single frame of the step; 0 or less turns it
        // off.
        if (after <= 0 || after != layer->getFramesInStep()) return;
        // When touches are meant to reach the control, a tap is simulated so that the control
        // reacts too, and complete() is not called from here. Otherwise the step just ends.
        if (f.integer(24) != 1) {
            complete(layer, f);
            return;
        }
        // The tap lands in the middle of the control, in the world coordinates its rectangle is in.
        if (const std::optional<engine::Rect> target = findControlRect(t, s)) simulateTap(centreOf(*target));
    };
    return type;
}

cc::TeachSourceTypeCallBackData GameTeachStepTypes::hold(int id) {
    cc::TeachSourceTypeCallBackData type;
    type.sourceType = id;
    // No callback for the end of a touch or for updates is set, so nothing here ever calls
    // complete().
    type.onTouchBeganCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {
        return true;
    };
    return type;
}

void GameTeachStepTypes::registerGameTypes() {
    cc::TeachManager* runner = cc::TeachManager::getInstance();
    runner->registerTeachSourceTypeCallBack(kTapControl, tapControl());
    runner->registerTeachSourceTypeCallBack(kHold7, hold(kHold7));
    runner->registerTeachSourceTypeCallBack(kHold8, hold(kHold8));
}

}  // namespace orv
