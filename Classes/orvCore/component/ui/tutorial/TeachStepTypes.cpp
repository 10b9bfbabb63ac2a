/*
 * Builds the callback sets for the five built-in tutorial step types and hands them to the
 * tutorial runner. The callbacks keep no state of their own: each gets the tutorial and step
 * numbers, reads its settings by field number through Fields, and works on the layer passed in.
 * Entering a step puts up its mask, holes, pointer and text box; touch and frame callbacks then
 * decide when the step is over, remove what was shown and post the next step. The layer's lock,
 * its swallow flag and its frame count within the step are what the callbacks share between calls.
 */
#include "orvCore/component/ui/tutorial/TeachStepTypes.h"

#include <vector>

#include "engine/core/actions/act.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"
#include "orvCore/component/ui/tutorial/TeachStepNodes.h"

namespace cc {
namespace {

using namespace teachsteps;

// The fields of one step.
struct Fields {
    // Callers write Fields{t, s}, and data fills itself in from its default. The argument f of the
    // readers is the field number, whose meaning differs between step types.
    int t, s;
    const TeachDataManager* data = TeachDataManager::getInstance();
    int integer(int f) const { return data->getTeachIntDataBy(t, s, f); }
    int action(int f) const { return data->getTeachActionDataBy(t, s, f); }
    float decimal(int f) const { return data->getTeachFloatDataBy(t, s, f); }
    const std::string& text(int f) const { return data->getTeachStringDataBy(t, s, f); }
    const engine::Rect& rect(int f) const { return data->getTeachRectDataBy(t, s, f); }
    const engine::Vec2& point(int f) const { return data->getTeachVec2DataBy(t, s, f); }
    const std::vector<int>& animation(int f) const { return data->getTeachAniDataBy(t, s, f); }
};

// The text box of fields first .. first + 8 (choice, text, rectangle, background, two cap-inset
// points, margin, row space, enter action), shown when chosen and the text is not empty.
void textBoxFromFields(UITeachLayerBase* layer, const Fields& f, int first) {
    // Field first is the on/off choice, and only the value 1 shows the box. Tap steps pass 13, so
    // their box uses fields 13 to 21; drag steps pass 21 and use 21 to 29.
    if (f.integer(first) != 1 || f.text(first + 1).empty()) return;
    TextBox box;
    box.text = f.text(first + 1);
    box.textRect = f.rect(first + 2);
    // The centre is converted with toEngine, while textRect stays in the coordinates of the data.
    box.position = toEngine(centreOf(box.textRect));
    box.background = f.text(first + 3);
    box.capsOrigin = f.point(first + 4);
    box.capsSize = f.point(first + 5);
    box.margin = f.point(first + 6);
    box.verticalSpace = f.decimal(first + 7);
    box.enterActionId = f.action(first + 8);
    addTextBox(layer, box);
}

// Rectangles from the data are compared with the touch's view location, without toEngine. Only
// positions given to nodes go through that conversion, so the two must not be mixed.
bool inside(const engine::Rect& rect, const engine::Touch* touch) {
    return rect.contains(viewLocation(touch));
}

// ---- Type 0: tap inside a rectangle ----

void completeTapRect(UITeachLayerBase* layer, const Fields& f) {
    removeTagged(layer, UITeachLayerBase::kFirstHoleTag, f.action(6));
    removeTagged(layer, UITeachLayerBase::kTextBoxTag, f.action(22));
    removeTagged(layer, UITeachLayerBase::kPointerTag, f.action(10));
    TeachManager::getInstance()->postNextTeachData();
}

// ---- Type 1: drag ----

void completeDrag(UITeachLayerBase* layer, const Fields& f) {
    removeTagged(layer, UITeachLayerBase::kFirstHoleTag, f.action(9));
    removeTagged(layer, UITeachLayerBase::kSecondHoleTag, f.action(12));
    removeTagged(layer, UITeachLayerBase::kTextBoxTag, f.action(30));
    removeTagged(layer, UITeachLayerBase::kPointerTag, f.action(18));
}

// Locking says that the current touch may not complete the step; swallowing keeps it from the
// controls below the layer. A touch that does not count needs both.
void swallowAndLock(UITeachLayerBase* layer) {
    layer->setTouchCallBackLocked(true);
    layer->setSwallowTouches(true);
}

}  // namespace

TeachSourceTypeCallBackData TeachStepTypes::tapRect() {
    TeachSourceTypeCallBackData type;
    type.sourceType = kTapRect;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        // A step starts locked, so nothing counts until a touch begins inside the rectangle.
        layer->setTouchCallBackLocked(true);
        const engine::Rect& target = f.rect(0);
        // The threshold belongs to the layer's clipping node, which outlives the step, so each
        // step that shows holes sets its own value.
        if (engine::ClipNode* clip = layer->getClippingNode()) clip->setAlphaThreshold(f.decimal(4));
        if (f.integer(1) == 1) {
            ensureMask(layer, f.integer(2));
            addHole(layer, UITeachLayerBase::kFirstHoleTag, toEngine(centreOf(target)), target.size,
                    f.text(3), f.action(5));
        }
        textBoxFromFields(layer, f, 13);
        // The offset in field 8 is added before toEngine, so it is measured in the coordinates of
        // the data, like the rectangle.
        addPointer(layer, f.animation(7), toEngine(centreOf(target) + f.point(8)), f.action(9));
    };
    type.onTouchBeganCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event,
                                    int t, int s) {
        const Fields f{t, s};
        // With the limit at 60, a touch at frame 59 is stopped and refused, and one at frame 60 is
        // looked at.
        if (layer->getFramesInStep() < kTapRectBlindFrames) {
            if (event) event->stopPropagation();
            return false;
        }
        if (inside(f.rect(0), touch)) {
            layer->setTouchCallBackLocked(false);
            // A 1 in field 23 lets the touch through to the control under the hole; with other
            // values the layer keeps it.
            layer->setSwallowTouches(f.integer(23) != 1);
        } else {
            swallowAndLock(layer);
        }
        return true;
    };
    type.onTouchEndedCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event*, int t,
                                    int s) {
        const Fields f{t, s};
        // The touch must both begin and end inside: a start outside has left the lock set, and a
        // release outside sets it again.
        if (!inside(f.rect(0), touch) || layer->isTouchCallBackLocked()) {
            swallowAndLock(layer);
            return;
        }
        layer->setTouchCallBackLocked(false);
        layer->setSwallowTouches(f.integer(23) != 1);
        // A release that comes too early changes nothing on screen and the player can tap again.
        // With field 11 at 90, a release at frame 80 is ignored and one at frame 95 completes the
        // step.
        if (layer->getFramesInStep() >= f.integer(11)) completeTapRect(layer, f);
    };
    type.onUpdateCallBack_ = [](UITeachLayerBase* layer, int t, int s, float) {
        const Fields f{t, s};
        const int after = f.integer(12);
        // Zero or less turns the automatic ending off. The layer adds one to the count after each
        // update, so the equality holds for a single frame and the tap or completion is not
        // repeated.
        if (after <= 0 || after != layer->getFramesInStep()) return;
        // The tap lands in the middle of the rectangle, where the control below surely takes it (its
        // corner lies on the control's edge, which a control that shrinks when pressed leaves).
        if (f.integer(23) == 1)
            simulateTap(toEngine(centreOf(f.rect(0))));
        else
            completeTapRect(layer, f);
    };
    return type;
}

TeachSourceTypeCallBackData TeachStepTypes::drag() {
    TeachSourceTypeCallBackData type;
    type.sourceType = kDrag;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        // Unlocked only by a touch that begins in the start rectangle; see onTouchBegan below.
        layer->setTouchCallBackLocked(true);
        const engine::Rect& start = f.rect(2);
        const engine::Rect& end = f.rect(3);
        if (engine::ClipNode* clip = layer->getClippingNode()) clip->setAlphaThreshold(f.decimal(6));
        if (f.integer(4) == 1) {
            ensureMask(layer, f.integer(5));
            addHole(layer, UITeachLayerBase::kFirstHoleTag, toEngine(centreOf(start)), start.size, f.text(7),
                    f.action(8));
            addHole(layer, UITeachLayerBase::kSecondHoleTag, toEngine(centreOf(end)), end.size, f.text(10),
                    f.action(11));
        }
        textBoxFromFields(layer, f, 21);
        // Field 16 shifts both ends of the pointer's path, so the pointer keeps the same offset
        // from the start and the end rectangle.
        const engine::Vec2 from = toEngine(centreOf(start) + f.point(16));
        engine::Node* pointer = addPointer(layer, f.animation(13), from, f.action(17));
        if (pointer && f.integer(14) == 1) {
            const engine::Vec2 to = toEngine(centreOf(end) + f.point(16));
            // The pointer glides to the end in field 15 seconds, then jumps back in 0.01 s and
            // starts over. With 1.5 in field 15 one round takes 1.51 s.
            pointer->run(engine::act::repeatForever(engine::act::sequence(
                {engine::act::moveTo(f.decimal(15), to), engine::act::moveTo(0.01, from)})));
        }
    };
    type.onTouchBeganCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event*, int t,
                                    int s) {
        const Fields f{t, s};
        // A touch that begins before frame field 19, or outside the start rectangle, is locked out
        // for its whole length, since no later handler of this type unlocks it.
        if (layer->getFramesInStep() >= f.integer(19) && inside(f.rect(2), touch)) {
            layer->setTouchCallBackLocked(false);
            layer->setSwallowTouches(false);
        } else {
            swallowAndLock(layer);
        }
        return true;
    };
    type.onTouchMovedCallBack_ = [](UITeachLayerBase* layer, engine::Touch* touch, engine::Event*, int t,
                                    int s) {
        const Fields f{t, s};
        if (layer->getFramesInStep() < f.integer(19)) return;
        const bool inEnd = inside(f.rect(3), touch);
        // With field 1 at 1, a single move seen outside both rectangles locks the touch, and
        // coming back does not help. With other values the finger may take any path.
        if (f.integer(1) == 1 && !inside(f.rect(2), touch) && !inEnd) swallowAndLock(layer);
        // Unless field 0 is 1, reaching the end rectangle completes the step at once, without
        // waiting for the release.
        if (f.integer(0) != 1 && inEnd && !layer->isTouchCallBackLocked()) {
            completeDrag(layer, f);
            TeachManager::getInstance()->postNextTeachData();
            // The lock makes the release of this same touch skip its own postNextTeachData, which
            // would otherwise move the tutorial on twice.
            layer->setTouchCallBackLocked(true);
            layer->setSwallowTouches(false);
        }
    };
    type.onTouchEndedCallBack_ = [](UITeachLayerBase* layer, engine::Touch*, engine::Event*, int t, int s) {
        const Fields f{t, s};
        // A release before frame field 19 leaves the holes, text box and pointer in place for
        // another try.
        if (layer->getFramesInStep() < f.integer(19)) {
            layer->setSwallowTouches(true);
            return;
        }
        layer->setSwallowTouches(false);
        completeDrag(layer, f);
        if (!layer->isTouchCallBackLocked()) TeachManager::getInstance()->postNextTeachData();
    };
    type.onUpdateCallBack_ = [](UITeachLayerBase*, int t, int s, float) {
        (void)Fields{t, s}.integer(20);  // read by the editor's runner; it changes nothing
    };
    return type;
}

TeachSourceTypeCallBackData TeachStepTypes::wait() {
    TeachSourceTypeCallBackData type;
    type.sourceType = kWait;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        swallowAndLock(layer);
        if (engine::Node* mask = getMask(layer)) runAction(mask, f.action(1));
    };
    type.onUpdateCallBack_ = [](UITeachLayerBase* layer, int t, int s, float) {
        const Fields f{t, s};
        // The exact match starts the ending once. With field 0 at 120, updates that see 0 to 119
        // return, and the one that sees 120 goes on; a negative value matches no frame.
        if (layer->getFramesInStep() != f.integer(0)) return;
        // Captures nothing, so it stays valid when the action ends long after this callback and
        // its Fields are gone.
        auto advance = [] { TeachManager::getInstance()->postNextTeachData(); };
        // Without a mask there is no action whose end could move the tutorial on, so the step
        // advances directly instead of hanging.
        if (engine::Node* mask = getMask(layer))
            runActionThen(mask, f.action(2), advance);
        else
            advance();
    };
    return type;
}

// Works on a mask that an earlier step left on the layer and does not ask for a new one. The step
// has no frame callback: it advances when the action of field 0 ends, or at once if there is no
// mask.
TeachSourceTypeCallBackData TeachStepTypes::maskAction() {
    TeachSourceTypeCallBackData type;
    type.sourceType = kMaskAction;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        swallowAndLock(layer);
        auto advance = [] { TeachManager::getInstance()->postNextTeachData(); };
        if (engine::Node* mask = getMask(layer))
            runActionThen(mask, f.action(0), advance);
        else
            advance();
    };
    return type;
}

TeachSourceTypeCallBackData TeachStepTypes::showMask() {
    TeachSourceTypeCallBackData type;
    type.sourceType = kShowMask;
    type.onEnter_ = [](UITeachLayerBase* layer, int t, int s) {
        const Fields f{t, s};
        swallowAndLock(layer);
        auto advance = [] { TeachManager::getInstance()->postNextTeachData(); };
        // Uses ensureMask where maskAction uses getMask, so the step does not depend on an earlier
        // one having shown the mask. The null branch still advances.
        if (engine::Node* mask = ensureMask(layer))
            runActionThen(mask, f.action(0), advance);
        else
            advance();
    };
    return type;
}

// The id given here and the sourceType set inside each builder are the same constant and must stay
// equal.
void TeachStepTypes::registerFrameworkTypes() {
    TeachManager* runner = TeachManager::getInstance();
    runner->registerTeachSourceTypeCallBack(kTapRect, tapRect());
    runner->registerTeachSourceTypeCallBack(kDrag, drag());
    runner->registerTeachSourceTypeCallBack(kWait, wait());
    runner->registerTeachSourceTypeCallBack(kShowMask, showMask());
    runner->registerTeachSourceTypeCallBack(kMaskAction, maskAction());
}

}  // namespace cc
