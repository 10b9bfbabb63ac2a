// Widget: the base of the UI widgets (panels, scrollers, lists, text input, slider, fill bar, video).
//
// Hits. A widget is hit by a world point when it and all its ancestors are visible, it is enabled,
// and the point lies in its rectangle (0, 0, width, height in its own space) and in the rectangle of
// every clipping ancestor (a panel or scroller with clipping on).
//
// Touches. A touch-enabled widget has a touch listener bound to it (scene-graph order, swallowing
// unless switched off). A hit began highlights it; moves keep it highlighted while the touch stays
// on it; an end while highlighted fires Ended and then the click callbacks, otherwise Canceled.
// Every phase is also forwarded to the nearest widget ancestor's interceptTouch (unless propagation
// is off), which by default passes it on upwards: this is how a scroller sees the touches of its
// content. A scroller that takes a touch over calls cancelTouch on the sender: the widget fires
// Canceled once and nothing more for that touch (later phases are still forwarded).
//
// Renderers. Subclasses build their renderers (sprites, labels) in initRenderer() and add them with
// addProtectedChild(): they are ordinary children, but layouts, clones and userChildren() skip them.
// A size change calls onSizeChanged(), and adaptRenderers() runs before the next visit.
//
// Size. With ignoreContentAdaptWithSize(true) the content size follows virtualRendererSize() (the
// natural size of the picture) instead of the size set; the size set is kept as customSize().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Where a texture comes from: a file, or a frame of the loaded sprite sheets.
enum class TextureResType { Local, Plist };

struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool operator==(const Margin&) const = default;
};

// Placement inside a vertical (Left, Right, CenterHorizontal) or horizontal (Top, Bottom,
// CenterVertical) panel.
enum class LinearGravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };

struct LayoutParameter {
    Margin margin;
    LinearGravity gravity = LinearGravity::None;
    constexpr bool operator==(const LayoutParameter&) const = default;
};

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- Touch ---
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Whether touch phases are forwarded to the nearest widget ancestor (on by default).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }

    // The point lies in this widget's rectangle (no visibility or clipping test).
    virtual bool hitTest(Vec2 world) const;
    // The point lies inside every clipping ancestor.
    bool isClippingParentContainsPoint(Vec2 world) const;
    // The whole hit rule (see the top of this file).
    bool isHit(Vec2 world) const;

    // Callbacks; each call adds one more.
    void addTouchEventListener(TouchCallback callback);
    void addClickEventListener(ClickCallback callback);
    void clearTouchEventListeners();
    Vec2 touchBeganPosition() const { return touchBegan_; }
    Vec2 touchMovePosition() const { return touchMoved_; }
    Vec2 touchEndPosition() const { return touchEnded_; }

    // The listener's handlers; subclasses extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A touch phase of a descendant (or of any control that asks); the default passes it upwards.
    virtual void interceptTouch(TouchEventType phase, Touch* touch, Node* sender);
    // An ancestor took the touch over: Canceled once, nothing more for this touch.
    virtual void cancelTouch(Touch* touch);
    bool isTouchCancelled() const { return cancelled_; }

    // The nearest ancestor that is a widget (plain nodes between are skipped), or null.
    Widget* widgetParent() const;
    // Whether this widget clips its children (panels with clipping on).
    virtual bool clipsChildren() const { return false; }

    // --- Size and renderers ---
    void setContentSize(Size size) override;
    Size customSize() const { return customSize_; }
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // The natural size of what the widget shows (the size set, for plain widgets).
    virtual Size virtualRendererSize() const { return customSize_; }

    // --- Protected children (renderers) ---
    void addProtectedChild(Node* child, int z = 0, int tag = kNoTag);
    void removeProtectedChild(Node* child, bool cleanup = true);
    bool isProtectedChild(const Node* child) const;
    // The children that are not renderers, in child order.
    std::vector<Node*> userChildren() const;

    // --- Layout parameter (used by vertical and horizontal panels) ---
    void setLayoutParameter(const LayoutParameter& parameter) { layoutParameter_ = parameter; }
    const LayoutParameter& layoutParameter() const { return layoutParameter_; }

    // --- Cloning ---
    // A copy of this widget and its widget children (renderers are made anew by the copy).
    Widget* clone();
    // Copies the node and widget properties of the model, then its special properties.
    void copyProperties(Widget* model);

    // --- Life and drawing ---
    void onStageEnter() override;
    void visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) override;

protected:
    virtual void initRenderer() {}
    virtual void adaptRenderers() {}
    virtual void onSizeChanged();
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);
    // State hooks for subclasses that show states (pressed, disabled pictures).
    virtual void onHighlightChanged() {}
    virtual void onEnabledChanged() {}
    // Runs first in every visit (layouts use it); then adaptRenderers() when a resize is pending.
    virtual void prepareForVisit() {}
    // Drawn before the children (panel backgrounds), inside the clip.
    virtual void drawBackground(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {}
    // Drawn after the children (scroll bars), inside the clip.
    virtual void drawOverlay(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {}
    // The clip recorded around the children when clipsChildren(): "stencil" or "scissor".
    virtual const char* clippingKind() const { return "scissor"; }

    // Sends the phase to the nearest widget ancestor (when propagation is on).
    void propagateTouch(TouchEventType phase, Touch* touch);
    void fireTouchEvent(TouchEventType type);
    void fireClick();
    // Makes the content size follow the renderer when ignoring the size set.
    void updateContentSizeFromRenderer();
    void markRenderersDirty() { renderersDirty_ = true; }

private:
    void registerListener();

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    bool renderersDirty_ = true;
    bool cancelled_ = false;
    int activeTouch_ = -1;
    Size customSize_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    LayoutParameter layoutParameter_;
    std::vector<TouchCallback> touchCallbacks_;
    std::vector<ClickCallback> clickCallbacks_;
    struct ProtectedEntry {
        const Node* node;
        std::weak_ptr<void> alive;  // guards against a new node at a freed address
    };
    std::vector<ProtectedEntry> protected_;
    Ptr<TouchListener> listener_;
};

}  // namespace engine::ui
