// cc::UIBase: the base of every control and every form of the editor-driven UI.
//
// A control is an engine node that stands for one editor element (form name, element name and their
// indexes in the layout data). It keeps its child elements, places itself from its block record when
// its form is ready, plays the element's editor enter and out actions (tags 100 and 101), stores the
// touch callbacks that the touch-handling controls fire, and finds the controls below it by editor
// name:
//
//   cc::UIBase* start = form->findChildByName("cover", "bt1");
//   if (start) start->setTouchEndCallback([](cc::UIBase*) { ... });
//
// Coordinates: an element's editor rectangle is in design units with the origin at the top left; a
// control stands at its rectangle's centre in engine coordinates (y up). The engine node's anchor stays
// at (0, 0): the anchor type only says where the control's origin lies on its rectangle, which gives
// the touch rectangle.
//
// Child elements are listed, not owned: they are engine children too (or lie below nodes of the
// control's own, such as a list's cells). An element that leaves this control's subtree (or is
// destroyed) no longer counts as one, whichever way it was removed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/base/Delegate.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace engine {
class ShaderState;
class ColorLayer;
}  // namespace engine

namespace cc {

class UIBase;
using UITouchCallback = std::function<void(UIBase*)>;

class UIBase : public CreateT<UIBase, engine::Node> {
public:
    // Where the control's origin lies on its rectangle.
    enum UIAnchorType : int {
        UIAT_CENTER = 0,
        UIAT_TOP_LEFT = 1,
        UIAT_BOTTOM_LEFT = 2,
        UIAT_TOP_RIGHT = 3,
        UIAT_BOTTOM_RIGHT = 4,
        UIAT_TOP_CENTER = 5,
        UIAT_BOTTOM_CENTER = 6,
        UIAT_LEFT_CENTER = 7,
        UIAT_RIGHT_CENTER = 8,
    };

    // createUIEaseAction's easing types (this table's own numbering).
    enum UIEaseType : int {
        UIET_BACK_IN = 0,
        UIET_BACK_OUT,
        UIET_BACK_IN_OUT,
        UIET_BOUNCE_IN,
        UIET_BOUNCE_OUT,
        UIET_BOUNCE_IN_OUT,
        UIET_CIRCLE_IN,
        UIET_CIRCLE_OUT,
        UIET_CIRCLE_IN_OUT,
        UIET_CUBIC_IN,
        UIET_CUBIC_OUT,
        UIET_CUBIC_IN_OUT,
        UIET_ELASTIC_IN,
        UIET_ELASTIC_OUT,
        UIET_ELASTIC_IN_OUT,
        UIET_EXPONENTIAL_IN,
        UIET_EXPONENTIAL_OUT,
        UIET_EXPONENTIAL_IN_OUT,
        UIET_QUADRATIC_IN,
        UIET_QUADRATIC_OUT,
        UIET_QUADRATIC_IN_OUT,
        UIET_QUARTIC_IN,
        UIET_QUARTIC_OUT,
        UIET_QUARTIC_IN_OUT,
        UIET_QUINTIC_IN,
        UIET_QUINTIC_OUT,
        UIET_QUINTIC_IN_OUT,
        UIET_SINE_IN,
        UIET_SINE_OUT,
        UIET_SINE_IN_OUT,
        UIET_COUNT
    };

    static constexpr int kEnterActionTag = 100;
    static constexpr int kOutActionTag = 101;
    static constexpr int kTouchBlockZOrder = 100000;
    static constexpr float kDefaultHoldTime = 0.5f;

    UIBase();
    ~UIBase() override;

    // Cascading colour and opacity on, the touch-layer mask copied from the form manager; succeeds.
    bool init() override;
    // Engine content size, then the touch rectangle from the anchor type.
    void setContentSize(engine::Size size) override;
    void onStageEnter() override;
    void onStageExit() override;
    // Leaves the parent's element list first (when the parent lists this control), then the engine removal.
    void detach(bool cleanup = true) override;
    void removeFromParent() { detach(true); }
    void removeFromParentAndCleanup(bool cleanup) { detach(cleanup); }

    // ---- Naming and lookup ----
    // Stores both names, takes the element index from the layout data and, for a named element, the
    // alignment flags from block field 5.
    void setUIElementName(const std::string& formName, const std::string& elementName);
    const std::string& getFormName() const { return formName_; }
    const std::string& getElementName() const { return elementName_; }
    int getFormIndex() const { return formIndex_; }
    int getElementIndex() const { return elementIndex_; }
    // The control in this subtree (this one included) that stands for the element; null when the pair
    // is unknown to the layout data or its control was never created.
    UIBase* findChildByName(const std::string& formName, const std::string& elementName);
    // Depth first, child elements in list order; null for a negative index.
    UIBase* findChildByIndex(int formIndex, int elementIndex);
    // The live child elements, in order.
    std::vector<UIBase*> getChildElements() const;

    // ---- Children ----
    // Ignored for null or a control that already has a parent. Otherwise lists it, adds it as an
    // engine child at its z-order field and keeps its position, converted into this control's space,
    // as its home position.
    virtual void addElement(UIBase* control);
    void addChild(engine::Node* node) { add(node); }
    void addChild(engine::Node* node, int z) { add(node, z); }
    void addChild(engine::Node* node, int z, int tag) { add(node, z, tag); }
    void addChild(engine::Node* node, int z, const std::string& name) { add(node, z, name); }
    // With fit, the node is first scaled so that its content size matches this control's.
    void addChild(engine::Node* node, int z, bool fit);

    // ---- Readiness and placement ----
    // onFormReadyLogic on this control, then onFormReady on each child element (pre-order).
    void onFormReady();
    // Block field 17 = 1: editor rectangle, position, home position and content size from fields 9-12.
    virtual void onFormReadyLogic();
    // Screen alignment by the flags of block field 5 (applyScreenAlignment).
    virtual void onChildCreateComplete();
    // Moves the control by the flags of block field 5 against its parent's editor rectangle or the
    // window; nothing without flags or parent. Run once the subtree is built and again after a
    // form-ready placement by the rectangle.
    void applyScreenAlignment();
    // Stretches the control between a and b (horizontally from a's left to b's right edge, or
    // vertically from a's bottom to b's top edge).
    virtual void alignWith(bool vertical, UIBase* a, UIBase* b);
    // The sum of the positions of this control and its cc::UIBase ancestors.
    engine::Vec2 getWorldPosition() const;
    // Whether the control's rectangle in window space meets the design rectangle.
    virtual bool isInScreen();
    // The shader state through which editor actions drive a shader effect; none in the base class.
    virtual engine::ShaderState* getBaseGLProgramState();
    virtual void setAnchorType(int type);
    int getAnchorType() const { return anchorType_; }
    const engine::Rect& getTouchRect() const { return touchRect_; }
    engine::Rect getTouchRectInWorldTransform() const;
    const engine::Rect& getEditorRect() const { return editorRect_; }
    void setEditorRect(const engine::Rect& rect) { editorRect_ = rect; }
    engine::Vec2 getHomePosition() const { return homePosition_; }
    void setHomePosition(engine::Vec2 position) { homePosition_ = position; }
    int getAlignFlags() const { return alignFlags_; }
    void setAlignFlags(int flags) { alignFlags_ = flags; }
    // The z-order at which addElement puts the control.
    int getUIZOrder() const { return uiZOrder_; }
    void setUIZOrder(int z) { uiZOrder_ = z; }

    // ---- Enter and out actions ----
    int getEnterActionId() const { return enterActionId_; }
    void setEnterActionId(int id) { enterActionId_ = id; }
    int getOutActionId() const { return outActionId_; }
    void setOutActionId(int id) { outActionId_ = id; }
    // Home position, the element's enter action (tag 100; wrapped when a wrapper is given), the child
    // elements' enter actions, then the enter-action delegate. Nothing for an element on the form
    // manager's skip-enter list.
    virtual void runEnterActionBy(const ActionWrapper& wrapper);
    virtual void runEnterAction();
    // The same with the out action (tag 101), without the position reset. A pop-up form whose
    // subtree runs no out action at all leaves the pop-up stack at once: its touch goes off and the
    // form manager removes it, by identity.
    virtual void runOutActionBy(const ActionWrapper& wrapper);
    virtual void runOutAction();
    virtual void beforeRunEnterAction();
    // Whether the enter or out action is running (touch-handling controls refuse touches then).
    bool isRunningEnterOrOutAction() const;
    // Whether the out action was started and no enter action since: a pop-up on its way out.
    bool isLeaving() const { return leaving_; }

    // ---- Touch ----
    virtual void setTouchEnterCallback(UITouchCallback callback);
    virtual void setTouchingCallback(UITouchCallback callback);
    // The click: forms wire their buttons through it.
    virtual void setTouchEndCallback(UITouchCallback callback);
    virtual void setTouchDoubleCallback(UITouchCallback callback);
    virtual void setTouchCancelCallback(UITouchCallback callback);
    virtual void setTouchAndHoldCallback(UITouchCallback callback, float seconds);
    const UITouchCallback& getTouchEnterCallback() const { return touchEnter_; }
    const UITouchCallback& getTouchingCallback() const { return touching_; }
    const UITouchCallback& getTouchEndCallback() const { return touchEnd_; }
    const UITouchCallback& getTouchDoubleCallback() const { return touchDouble_; }
    const UITouchCallback& getTouchCancelCallback() const { return touchCancel_; }
    const UITouchCallback& getTouchAndHoldCallback() const { return touchAndHold_; }
    float getHoldTime() const { return holdTime_; }
    // Calls a stored touch callback (one of the above) through a copy, with this control kept alive: the
    // handler may set a new callback on this control, which would otherwise destroy the closure while it
    // runs.
    void fireTouchCallback(const UITouchCallback& callback);

    // Disabling lays a transparent layer over the control that swallows every touch; enabling
    // removes it on the next main-thread turn, if the latest request is still "enabled" then.
    virtual void setTouchEnable(bool enabled);
    // Whether no touch-block layer is in place.
    virtual bool isTouchEnable();
    virtual void setEnableUserTouch(bool enabled);
    virtual bool getEnableUserTouch();
    // Forwarded to the control's own touch listener, when it has one.
    virtual void setSwallowTouches(bool swallow);
    virtual bool isSwallowTouches();
    engine::TouchListener* getTouchListener() const { return touchListener_.get(); }
    int getTouchLayerMask() const { return touchLayerMask_; }
    // Set while a control plays an action that must not be interrupted (a check box's state action,
    // a shrink group's fold); busy controls refuse touches.
    void setBusy(bool busy) { busy_ = busy; }
    bool isBusy() const { return busy_; }
    // Whether the form manager's current mask lets this control take touches.
    bool isTouchLayerAccepted() const;
    // The form manager's admission of a touch that comes down on this control: its touch-layer mask
    // is accepted and, in a pop-up, that pop-up owns the touches (it is the topmost open one).
    bool isTouchAdmitted() const;

    // ---- Delegates, each called with the control ----
    Delegate<void, UIBase*> onEnterDelegate;        // entered the stage
    Delegate<void, UIBase*> onExitDelegate;         // left the stage
    Delegate<void, UIBase*> onEnterActionDelegate;  // enter action started
    Delegate<void, UIBase*> onOutActionDelegate;    // out action started

    // The engine easing of the type around an interval action; null for a null action or an unknown type.
    static engine::Action* createUIEaseAction(int type, engine::Action* action);

protected:
    // The controls that take touches themselves install their listener here.
    void setTouchListener(engine::TouchListener* listener);
    // Lists a control that already lies below this one (inside a node of this control's own, such as
    // a list's cell) as a child element, without moving it.
    void recordElement(UIBase* control);
    void updateTouchRect();
    // Runs one editor action (or the wrapper's action for none); answers whether an action now runs.
    bool runEditorAction(int actionId, const ActionWrapper& wrapper, int tag);

    engine::Ptr<engine::TouchListener> touchListener_;
    UITouchCallback touchEnter_;
    UITouchCallback touching_;
    UITouchCallback touchEnd_;
    UITouchCallback touchDouble_;
    UITouchCallback touchCancel_;
    float holdTime_ = kDefaultHoldTime;
    UITouchCallback touchAndHold_;

private:
    struct ElementRef {
        UIBase* control = nullptr;
        std::weak_ptr<void> alive;
    };
    bool isLiveElement(const ElementRef& ref) const;
    void pruneElements();
    void forgetElement(const UIBase* control);
    void removeTouchBlockLayer();

    WeakNodeRef<engine::ColorLayer> touchBlockLayer_;
    bool touchEnableRequested_ = true;
    int anchorType_ = UIAT_CENTER;
    engine::Rect touchRect_;
    engine::Rect editorRect_;
    int alignFlags_ = -1;
    bool screenAligned_ = false;  // the base alignment ran when the subtree was built
    int uiZOrder_ = -1;
    int enterActionId_ = -1;
    int outActionId_ = -1;
    std::vector<ElementRef> childElements_;
    std::string formName_;
    std::string elementName_;
    int formIndex_ = -1;
    int elementIndex_ = -1;
    engine::Vec2 homePosition_;
    bool userTouchEnabled_ = true;
    int touchLayerMask_ = 0;
    bool busy_ = false;
    bool leaving_ = false;
};

}  // namespace cc
