/*
 * Holds what form controls share: their link to the editor data, placement, enter and out actions,
 * and touch blocking. Besides the engine's child nodes, a control keeps childElements_, raw
 * pointers paired with alive tokens; lookup, form readiness and the actions walk its live entries.
 * setUIElementName must come before the placement steps, which read the layout by the indices and
 * flags it stores, and onChildCreateComplete needs a parent to align against. Code that places a
 * control sets position and homePosition_ together, because an enter action begins by returning to
 * the home position.
 */
#include "orvCore/component/ui/UIBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "engine/view/view.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

// Out actions started anywhere; a pop-up compares it across its own out action to learn whether any
// control of its subtree started one.
uint64_t gOutActionsStarted = 0;

engine::Size designSize() {
    return GlobleConfig::getInstance()->designSize;
}

engine::View* currentView() {
    engine::Context* context = engine::Context::current();
    return context ? context->view() : nullptr;
}

// Without a parent the world position is used as it stands; addElement converts it once the
// control gets an owner.
engine::Vec2 toParentSpace(const engine::Node* node, engine::Vec2 world) {
    const engine::Node* parent = node->parent();
    return parent ? parent->toLocal(world) : world;
}

}  // namespace

UIBase::UIBase() = default;

UIBase::~UIBase() {
    // Registrations end with the owner, also when it never left a running scene.
    if (UIManager* ui = UIManager::existing()) {
        ui->removeUIRefreshFunction(this);
        ui->removeUIRefreshByNameFunction(this);
    }
}

// The touch layer mask is taken from the manager at this moment, so a control belongs to the
// layers current when it was initialised. isTouchLayerAccepted later compares it with the layers
// then in force.
bool UIBase::init() {
    if (!engine::Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    touchLayerMask_ = UIManager::getInstance()->getCurrentTouchLayerMask();
    return true;
}

void UIBase::setContentSize(engine::Size size) {
    engine::Node::setContentSize(size);
    updateTouchRect();
}

void UIBase::onStageEnter() {
    engine::Node::onStageEnter();
    if (!onEnterDelegate.empty()) onEnterDelegate(this);
}

void UIBase::onStageExit() {
    // The delegate runs before the base class handles the exit, the reverse of onStageEnter, where
    // it runs after. Refresh registrations are dropped on every exit, so a control that enters the
    // stage again has to register again.
    if (!onExitDelegate.empty()) onExitDelegate(this);
    engine::Node::onStageExit();
    if (UIManager* ui = UIManager::existing()) {
        ui->removeUIRefreshFunction(this);
        ui->removeUIRefreshByNameFunction(this);
    }
}

// The owner has to be told before the node is detached, while parent() still gives it. Only a
// direct UIBase parent is told; an entry in a container further up stops counting as live once the
// control is no longer its descendant, and a later prune removes it.
void UIBase::detach(bool cleanup) {
    if (auto* owner = dynamic_cast<UIBase*>(parent())) owner->forgetElement(this);
    engine::Node::detach(cleanup);
}

// ---- Naming and lookup ----

void UIBase::setUIElementName(const std::string& formName, const std::string& elementName) {
    formName_ = formName;
    elementName_ = elementName;
    UIManager* ui = UIManager::getInstance();
    const UILayoutData::UIDataIndex& index = ui->getUIDataIndexByName(formName, elementName);
    formIndex_ = index.formIndex;
    elementIndex_ = index.elementIndex;
    // An empty element name leaves the alignment flags as they were.
    if (!elementName.empty())
        alignFlags_ = ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ALIGN_FLAGS);
}

UIBase* UIBase::findChildByName(const std::string& formName, const std::string& elementName) {
    const UILayoutData::UIDataIndex& index =
        UIManager::getInstance()->getUIDataIndexByName(formName, elementName);
    if (index.formIndex < 0 || index.elementIndex < 0) return nullptr;
    return findChildByIndex(index.formIndex, index.elementIndex);
}

// The search starts with this control itself, so it can return the receiver.
UIBase* UIBase::findChildByIndex(int formIndex, int elementIndex) {
    if (formIndex < 0 || elementIndex < 0) return nullptr;
    // Pre-order, without recursion: element trees of malformed data can be very deep.
    std::vector<UIBase*> pending{this};
    while (!pending.empty()) {
        UIBase* control = pending.back();
        pending.pop_back();
        if (control->formIndex_ == formIndex && control->elementIndex_ == elementIndex) return control;
        // Pushing in reverse puts the first element on top of the stack, so the earliest match in
        // element order is found first.
        for (auto it = control->childElements_.rbegin(); it != control->childElements_.rend(); ++it) {
            if (control->isLiveElement(*it)) pending.push_back(it->control);
        }
    }
    return nullptr;
}

// Returns a snapshot, so callers can run code that adds or forgets elements while they walk it.
// The pointers in it carry no ownership.
std::vector<UIBase*> UIBase::getChildElements() const {
    std::vector<UIBase*> live;
    live.reserve(childElements_.size());
    for (const ElementRef& ref : childElements_) {
        if (isLiveElement(ref)) live.push_back(ref.control);
    }
    return live;
}

// The token is tested first, so the pointer of a destroyed control never reaches isAncestorOf.
bool UIBase::isLiveElement(const ElementRef& ref) const {
    // Containers may hold their elements below nodes of their own (a list's cells).
    return !ref.alive.expired() && ref.control != this && isAncestorOf(ref.control);
}

// For a control that already sits somewhere below this one, perhaps under plain nodes; addElement
// is the way for one without a parent.
void UIBase::recordElement(UIBase* control) {
    if (!control || !isAncestorOf(control) || control == this) return;
    // Must run before the duplicate check: a dead entry whose address the new control now occupies
    // would otherwise pass for a duplicate and keep it from being recorded.
    pruneElements();
    for (const ElementRef& ref : childElements_) {
        if (ref.control == control) return;
    }
    childElements_.push_back({control, control->aliveToken()});
}

void UIBase::pruneElements() {
    std::erase_if(childElements_, [this](const ElementRef& ref) { return !isLiveElement(ref); });
}

void UIBase::forgetElement(const UIBase* control) {
    std::erase_if(childElements_, [control](const ElementRef& ref) { return ref.control == control; });
}

// ---- Children ----

void UIBase::addElement(UIBase* control) {
    if (!control || control->parent()) return;
    // Pruning comes before the new entry, which is not live until add has made the control a
    // descendant and would be removed at once.
    pruneElements();
    childElements_.push_back({control, control->aliveToken()});
    // Until now the control's position was in design (world) coordinates; from here on it is in ours.
    const engine::Vec2 local = toLocal(control->position());
    add(control, control->getUIZOrder());
    control->setPosition(local);
    control->setHomePosition(local);
}

// Does not record the node in childElements_, so a control added this way stays out of lookup and
// the action walks unless recordElement is called. With fit, an owner 200 wide scales a node 50
// wide by 4; a zero side is left unscaled to avoid dividing by zero.
void UIBase::addChild(engine::Node* node, int z, bool fit) {
    if (!node) return;
    if (fit) {
        const engine::Size own = contentSize();
        const engine::Size theirs = node->contentSize();
        if (theirs.width != 0) node->setScaleX(own.width / theirs.width);
        if (theirs.height != 0) node->setScaleY(own.height / theirs.height);
    }
    add(node, z);
}

// ---- Readiness and placement ----

void UIBase::onFormReady() {
    std::vector<UIBase*> pending{this};
    while (!pending.empty()) {
        UIBase* control = pending.back();
        pending.pop_back();
        // A parent is placed before its children, because they convert their world positions
        // through its transform.
        control->onFormReadyLogic();
        // Placing by the rectangle (modes 1 to 3) moves an aligned control back to its design place;
        // its screen alignment is applied again on top, so aligned elements keep their window edges.
        if (control->screenAligned_) {
            const int mode = UIManager::getInstance()->getBlockDataByType(
                control->formIndex_, control->elementIndex_, UILayoutData::FDT_PLACEMENT);
            if (mode >= 1 && mode <= 3) control->applyScreenAlignment();
        }
        // Read after the control's own logic has run, so elements which that logic adds or removes
        // are taken into account.
        const std::vector<UIBase*> children = control->getChildElements();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
}

void UIBase::onFormReadyLogic() {
    UIManager* ui = UIManager::getInstance();
    auto field = [&](int index) { return ui->getBlockDataByType(formIndex_, elementIndex_, index); };
    if (field(UILayoutData::FDT_PLACEMENT) != 1) return;
    // Truncation drops the fraction after scaling: 33 at a layout scale of 1.5 is 49.5 and becomes
    // 49. The stored rectangle, the position and the content size all use these whole numbers.
    const float x = std::trunc(field(UILayoutData::FDT_X) * ui->getLayoutScaleX());
    const float y = std::trunc(field(UILayoutData::FDT_Y) * ui->getLayoutScaleY());
    const float width = std::trunc(field(UILayoutData::FDT_WIDTH) * ui->getLayoutScaleX());
    const float height = std::trunc(field(UILayoutData::FDT_HEIGHT) * ui->getLayoutScaleY());
    editorRect_ = engine::Rect(x, y, width, height);
    const engine::Vec2 world{x + width / 2, designSize().height - (y + height / 2)};
    const engine::Vec2 position = toParentSpace(this, world);
    setPosition(position);
    homePosition_ = position;
    setContentSize({width, height});
}

void UIBase::onChildCreateComplete() {
    screenAligned_ = alignFlags_ != -1 && parent();
    applyScreenAlignment();
}

// Works from the centre of editorRect_ and not from the current position, so repeated calls do not
// add up.
void UIBase::applyScreenAlignment() {
    if (alignFlags_ == -1 || !parent()) return;
    const auto* owner = dynamic_cast<const UIBase*>(parent());
    // A control aligns to the visible window when its parent is no UIBase, has no element name or
    // is a form's root, whose form and element names are equal. Otherwise the parent's editor
    // rectangle is the frame.
    const bool windowFrame = !owner || owner->elementName_.empty() || owner->formName_ == owner->elementName_;
    engine::Rect frame;
    if (windowFrame) {
        engine::View* view = currentView();
        frame = view ? engine::Rect(view->viewport().origin, view->designSize())
                     : engine::Rect({0, 0}, designSize());
    } else {
        frame = owner->editorRect_;
    }
    const float W = frame.size.width;
    const float H = frame.size.height;
    const engine::Size design = designSize();
    const float mx = editorRect_.midX();
    const float my = editorRect_.midY();
    const int flags = alignFlags_;
    float x = 0;
    // The lowest set bit wins. In a design 1000 wide shown in a window 1200 wide, a centre at 900
    // stays at 900 with 0x1, moves to 600 - (500 - 900) = 1000 with 0x2, and to 1200 - (1000 -
    // 900) = 1100 with 0x4, still 100 from the right edge.
    if (flags & 0x1)
        x = mx;
    else if (flags & 0x2)
        x = W / 2 - (design.width / 2 - mx);
    else if (flags & 0x4)
        x = W - (design.width - mx);
    float y = 0;
    if (flags & (0x8 | 0x40))
        y = my;
    else if (flags & 0x10)
        y = H / 2 - (design.height / 2 - my);
    else if (flags & 0x20)
        y = H - (design.height - my);
    // x and y were measured from the frame's top left with y running down, so y is turned round
    // here before the change to parent space.
    const engine::Vec2 position = toParentSpace(this, {frame.origin.x + x, H - (frame.origin.y + y)});
    setPosition(position);
    homePosition_ = position;
}

void UIBase::alignWith(bool vertical, UIBase* a, UIBase* b) {
    if (!a || !b) return;
    const engine::Vec2 pa = a->getWorldPosition();
    const engine::Vec2 pb = b->getWorldPosition();
    const engine::Size sa = a->contentSize();
    const engine::Size sb = b->contentSize();
    const auto* owner = dynamic_cast<const UIBase*>(parent());
    const engine::Vec2 base = owner ? owner->getWorldPosition() : engine::Vec2{0, 0};
    engine::Vec2 position = this->position();
    engine::Size size = contentSize();
    if (!vertical) {
        // Positions count as centres. If a is 40 wide at 100 and b is 60 wide at 300, the span
        // runs from 80 to 330, giving a centre of 205 and a width of 250. Subtracting base brings
        // the centre back into the owner's space.
        const float left = pa.x - sa.width / 2;
        const float right = pb.x + sb.width / 2;
        position.x = (left + right) / 2 - base.x;
        size.width = right - left;
    } else {
        const float bottom = pa.y - sa.height / 2;
        const float top = pb.y + sb.height / 2;
        position.y = (bottom + top) / 2 - base.y;
        size.height = bottom - top;
    }
    setPosition(position);
    homePosition_ = position;
    setContentSize(size);
}

// Adds up plain positions of the control and its UIBase ancestors. Other nodes in between are
// passed over, and scale and rotation are ignored, so the result can differ from toWorld.
engine::Vec2 UIBase::getWorldPosition() const {
    engine::Vec2 sum = position();
    for (const engine::Node* node = parent(); node; node = node->parent()) {
        if (dynamic_cast<const UIBase*>(node)) sum = sum + node->position();
    }
    return sum;
}

bool UIBase::isInScreen() {
    const engine::Rect rect(toWorld({0, 0}), contentSize());
    const engine::Size design = designSize();
    return rect.intersects(engine::Rect(0, 0, design.width, design.height));
}

engine::ShaderState* UIBase::getBaseGLProgramState() {
    return nullptr;
}

void UIBase::setAnchorType(int type) {
    anchorType_ = type;
    updateTouchRect();
}

// Lays the rectangle out around the node's own origin, so that the anchor point falls on (0, 0). A
// size of 100 by 40 anchored at the bottom right gives an origin of (-100, 0). It has to run again
// whenever size or anchor type changes.
void UIBase::updateTouchRect() {
    const float w = contentSize().width;
    const float h = contentSize().height;
    float dx = 0;
    float dy = 0;
    switch (anchorType_) {
        case UIAT_CENTER:
            dx = -w / 2, dy = -h / 2;
            break;
        case UIAT_TOP_LEFT:
            dx = 0, dy = -h;
            break;
        case UIAT_BOTTOM_LEFT:
            dx = 0, dy = 0;
            break;
        case UIAT_TOP_RIGHT:
            dx = -w, dy = -h;
            break;
        case UIAT_BOTTOM_RIGHT:
            dx = -w, dy = 0;
            break;
        case UIAT_TOP_CENTER:
            dx = -w / 2, dy = -h;
            break;
        case UIAT_BOTTOM_CENTER:
            dx = -w / 2, dy = 0;
            break;
        case UIAT_LEFT_CENTER:
            dx = 0, dy = -h / 2;
            break;
        case UIAT_RIGHT_CENTER:
            dx = -w, dy = -h / 2;
            break;
        default:
            return;  // other values leave the rectangle as it was
    }
    touchRect_ = engine::Rect(dx, dy, w, h);
}

// Transforms all four corners and takes the box around them, since rotation or a negative scale
// can make any corner the extreme one. For a rotated control the result is larger than the control
// itself.
engine::Rect UIBase::getTouchRectInWorldTransform() const {
    const engine::Vec2 corners[4] = {
        toWorld(touchRect_.origin),
        toWorld({touchRect_.maxX(), touchRect_.minY()}),
        toWorld({touchRect_.minX(), touchRect_.maxY()}),
        toWorld({touchRect_.maxX(), touchRect_.maxY()}),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- Enter and out actions ----

bool UIBase::runEditorAction(int actionId, const ActionWrapper& wrapper, int tag) {
    // The tag lets stopActionsTagged and isRunningEnterOrOutAction find the action again. The
    // result tells whether an action was started, which the out action counter relies on.
    if (actionId >= 0) return UIEditorActions::runBy(this, actionId, wrapper, tag);
    // No action id: the wrapper's own action, when it gives one.
    if (!wrapper) return false;
    engine::Action* action = wrapper(nullptr);
    if (!action) return false;
    action->setTag(tag);
    return run(action) != nullptr;
}

void UIBase::runEnterActionBy(const ActionWrapper& wrapper) {
    // A skipped element returns before anything happens, so its children and its delegate are not
    // run from here either.
    if (UIManager::getInstance()->isElementSkipEnterAction(formName_, elementName_)) return;
    leaving_ = false;
    // An earlier action may have been cut short or have left the control elsewhere, so each entry
    // starts from home.
    setPosition(homePosition_);
    stopActionsTagged(kEnterActionTag);
    stopActionsTagged(kOutActionTag);
    runEditorAction(enterActionId_, wrapper, kEnterActionTag);
    for (UIBase* child : getChildElements())
        child->runEnterAction();
    if (!onEnterActionDelegate.empty()) onEnterActionDelegate(this);
}

void UIBase::runEnterAction() {
    runEnterActionBy(nullptr);
}

void UIBase::runOutActionBy(const ActionWrapper& wrapper) {
    UIManager* ui = UIManager::getInstance();
    if (ui->isElementSkipOutAction(formName_, elementName_)) return;
    leaving_ = true;
    // Compared again at the end. If the counter stood at 7 and any control below starts an out
    // action, it is at least 8 and a pop-up is not closed here; if it is still 7, nothing would
    // animate it away.
    const uint64_t startedBefore = gOutActionsStarted;
    stopActionsTagged(kEnterActionTag);
    stopActionsTagged(kOutActionTag);
    if (runEditorAction(outActionId_, wrapper, kOutActionTag)) ++gOutActionsStarted;
    // Keep this control alive through the children's actions and the delegate's callbacks.
    engine::Ptr<UIBase> self(this);
    for (UIBase* child : getChildElements())
        child->runOutAction();
    if (!onOutActionDelegate.empty()) onOutActionDelegate(this);
    // A pop-up whose out action would never take it away closes now.
    if (gOutActionsStarted == startedBefore && ui->isPopUpForm(this)) {
        setTouchEnable(false);
        ui->removePopUpForm(this);
    }
}

void UIBase::runOutAction() {
    runOutActionBy(nullptr);
}

// Has no work of its own; it only hands the call down through the live elements.
void UIBase::beforeRunEnterAction() {
    for (UIBase* child : getChildElements())
        child->beforeRunEnterAction();
}

void UIBase::fireTouchCallback(const UITouchCallback& callback) {
    if (!callback) return;
    engine::Ptr<UIBase> keep(this);
    // The argument may refer to one of the control's own members. Running a copy keeps the
    // function intact if the callback sets a new one in its place.
    const UITouchCallback call = callback;
    call(this);
}

bool UIBase::isRunningEnterOrOutAction() const {
    return hasActionTagged(kEnterActionTag) || hasActionTagged(kOutActionTag);
}

// ---- Touch ----

void UIBase::setTouchEnterCallback(UITouchCallback callback) {
    touchEnter_ = std::move(callback);
}

void UIBase::setTouchingCallback(UITouchCallback callback) {
    touching_ = std::move(callback);
}

void UIBase::setTouchEndCallback(UITouchCallback callback) {
    touchEnd_ = std::move(callback);
}

void UIBase::setTouchDoubleCallback(UITouchCallback callback) {
    touchDouble_ = std::move(callback);
}

void UIBase::setTouchCancelCallback(UITouchCallback callback) {
    touchCancel_ = std::move(callback);
}

void UIBase::setTouchAndHoldCallback(UITouchCallback callback, float seconds) {
    touchAndHold_ = std::move(callback);
    holdTime_ = seconds;
}

// Disabling takes effect at once by laying a transparent, swallowing layer over the touch
// rectangle, while enabling waits for the next turn. If a disable follows an enable within the
// same turn, the layer is still there, nothing new is built, and the queued removal sees the
// changed request and leaves it.
void UIBase::setTouchEnable(bool enabled) {
    touchEnableRequested_ = enabled;
    if (enabled) {
        if (!touchBlockLayer_) return;
        // Removed on the next turn, and only if no later request wanted the block back.
        engine::MainQueue::shared().postFor(this, [this] {
            if (touchEnableRequested_) removeTouchBlockLayer();
        });
        return;
    }
    if (touchBlockLayer_) return;
    const engine::Size size = contentSize();
    engine::ColorLayer* layer =
        engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, size.width, size.height);
    if (!layer) return;
    layer->setPosition(touchRect_.origin);
    add(layer, kTouchBlockZOrder);
    touchBlockLayer_ = layer;
    if (engine::Events* events = engine::Events::current()) {
        engine::TouchListener* blocker = engine::TouchListener::create();
        blocker->setSwallow(true);
        // Every touch, but not once the control's pop-up no longer owns the touches (on its way out).
        blocker->onBegan = [this](engine::Touch*, engine::Event*) {
            const UIManager* ui = UIManager::existing();
            return !ui || ui->admitsTouchAt(this);
        };
        events->add(blocker, layer);
    }
}

void UIBase::removeTouchBlockLayer() {
    if (engine::ColorLayer* layer = touchBlockLayer_.get()) layer->detach(true);
    touchBlockLayer_.reset();
}

// Reports whether the block layer is gone, not what was last requested, so it stays false after
// enabling until the queued removal has run.
bool UIBase::isTouchEnable() {
    return !touchBlockLayer_;
}

void UIBase::setEnableUserTouch(bool enabled) {
    userTouchEnabled_ = enabled;
}

bool UIBase::getEnableUserTouch() {
    return userTouchEnabled_;
}

// Acts on the current listener only; without one the request is lost, and a listener set later
// keeps its own setting.
void UIBase::setSwallowTouches(bool swallow) {
    if (touchListener_) touchListener_->setSwallow(swallow);
}

bool UIBase::isSwallowTouches() {
    return touchListener_ && touchListener_->swallows();
}

void UIBase::setTouchListener(engine::TouchListener* listener) {
    touchListener_ = listener;
}

// Every layer bit of the control must be among the current ones. A mask of 01 passes when the
// current mask is 11, but 11 fails against 10 because bit 01 is missing. A mask of 0 always
// passes.
bool UIBase::isTouchLayerAccepted() const {
    return (touchLayerMask_ & ~UIManager::getInstance()->getCurrentTouchLayerMask()) == 0;
}

bool UIBase::isTouchAdmitted() const {
    return isTouchLayerAccepted() && UIManager::getInstance()->admitsTouchAt(this);
}

// ---- Easing ----

engine::Action* UIBase::createUIEaseAction(int type, engine::Action* action) {
    using engine::act::Ease;
    // Indexed directly by the easing type, so the order must match the UIET values.
    static constexpr Ease kEases[UIET_COUNT] = {
        Ease::BackIn,      Ease::BackOut,    Ease::BackInOut, Ease::BounceIn,   Ease::BounceOut,
        Ease::BounceInOut, Ease::CircIn,     Ease::CircOut,   Ease::CircInOut,  Ease::CubicIn,
        Ease::CubicOut,    Ease::CubicInOut, Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut,
        Ease::ExpoIn,      Ease::ExpoOut,    Ease::ExpoInOut, Ease::QuadIn,     Ease::QuadOut,
        Ease::QuadInOut,   Ease::QuartIn,    Ease::QuartOut,  Ease::QuartInOut, Ease::QuintIn,
        Ease::QuintOut,    Ease::QuintInOut, Ease::SineIn,    Ease::SineOut,    Ease::SineInOut,
    };
    // Gives null for an unknown type instead of the plain action, so callers have to test the
    // result.
    if (!action || type < 0 || type >= UIET_COUNT) return nullptr;
    return engine::act::ease(kEases[type], action, 0.3f);
}

}  // namespace cc
