// Node: the element of the scene graph.
//
// Tree. Children are kept sorted by z, then arrival; setZ gives a new arrival stamp. A parent
// retains its children. Lookups by tag and name are hashed (constant time) and return the first
// match in child order; tag -1 and the empty name never match.
//
// Transform. local = T(position, positionZ) * R(rotationX, rotationY) * S(scale) * K(skew) *
// T(-anchor * contentSize); the last factor is left out when the anchor is ignored for position
// (scenes, layers). Rotations are in degrees, clockwise: the x axis turns by rotationX, the y axis by
// rotationY. Skew K maps (x, y) to (x + tan(skewX) y, tan(skewY) x + y). World = parent * local, y up.
//
// Look. A child's displayed opacity is its opacity * the parent's displayed opacity / 255
// (truncated) when the parent cascades opacity, else its own; colour likewise per channel. Displayed
// values are recomputed at once on every change and on add.
//
// Life. A child added to a running parent enters at once: onStageEnter makes it running, resumes
// its actions, timers and listeners, then enters its children; onStageEnterDone follows (after any
// transition). Exit mirrors this, children first. While a node is not running everything bound to it
// waits; work started meanwhile begins when it enters. remove() runs the exit hooks; with cleanup
// every action, timer, update, node-bound listener and component of the subtree ends (stopped actions
// fire no callback). Without cleanup the child keeps its paused work and can be re-added.
// Destruction drops everything too. Subclasses overriding a hook call the base version.
//
// Visit. Invisible subtrees are skipped. Children below z 0 first, then draw(), then the rest.
// Each node keeps the world transform of its last visit and recomputes it only when its own
// transform changed or its parent's world is not the one it was computed from (visitWorld); a visit
// under any other matrix (an offscreen capture, a subclass passing its own) computes it afresh.
// worldTransform() answers that kept world while it still holds for the tree as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/draw.h"
#include "engine/core/math.h"
#include "engine/core/scheduler.h"

namespace engine {

class Action;
class Component;

class Node : public Counted {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- Tree ---
    void add(Node* child);
    void add(Node* child, int z);
    void add(Node* child, int z, int tag);
    void add(Node* child, int z, const std::string& name);
    void remove(Node* child, bool cleanup = true);
    // Removes this node from its parent.
    virtual void detach(bool cleanup = true);
    void removeChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);

    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    template <class T>
    T* childByTag(int tag) const {
        return dynamic_cast<T*>(childByTag(tag));
    }
    template <class T>
    T* childByName(const std::string& name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    // Whether this node is `other` or one of its ancestors.
    bool isAncestorOf(const Node* other) const;
    // Grows whenever any node anywhere gains, loses or reorders a child, or is destroyed: what is
    // derived from the shape of the trees (the event dispatch's visit order) holds while it stays.
    static uint64_t treeVersion();

    int z() const { return z_; }
    void setZ(int z);
    uint64_t arrival() const { return arrival_; }

    // --- Identity ---
    int tag() const { return tag_; }
    void setTag(int tag);
    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Counted* userObject() const { return userObject_.get(); }
    void setUserObject(Counted* object) { userObject_ = object; }

    // --- Transform ---
    Vec2 position() const { return position_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setX(float x) { setPosition(Vec2{x, position_.y}); }
    void setY(float y) { setPosition(Vec2{position_.x, y}); }
    float positionZ() const { return positionZ_; }
    void setPositionZ(float z);

    // rotationX; setRotation sets both axes.
    float rotation() const { return rotationX_; }
    void setRotation(float degrees);
    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    // Tilts (turns about the x and y axes) are stored only: there is no 3D projection.
    float tiltX() const { return tiltX_; }
    float tiltY() const { return tiltY_; }
    void setTiltX(float degrees) { tiltX_ = degrees; }
    void setTiltY(float degrees) { tiltY_ = degrees; }
    // (tiltX, tiltY, rotation): the 3D rotation actions read and write this.
    Vec3 rotation3d() const { return {tiltX_, tiltY_, rotationX_}; }
    void setRotation3d(Vec3 r);

    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scaleZ() const { return scaleZ_; }
    // Sets all three axes.
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    void setScaleZ(float s);

    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    Vec2 anchor() const { return anchor_; }
    virtual void setAnchor(Vec2 anchor);
    Vec2 anchorInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size size);
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoresAnchorForPosition(bool ignore);

    const Mat4& localTransform() const;
    // Parent's world * local, up to the root (whose world is its local transform).
    Mat4 worldTransform() const;
    // Node space <-> world space; the AR forms measure node space from the anchor point.
    Vec2 toLocal(Vec2 world) const;
    Vec2 toWorld(Vec2 local) const;
    Vec2 toLocalAR(Vec2 world) const;
    Vec2 toWorldAR(Vec2 local) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundsInParent() const;

    // --- Look ---
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);
    Color3B displayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on);
    // Recompute the displayed value from the parent's and pass it on when cascading.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);
    bool opacityModifiesColor() const { return opacityModifiesColor_; }
    virtual void setOpacityModifiesColor(bool on) { opacityModifiesColor_ = on; }
    uint16_t cameraMask() const { return cameraMask_; }
    void setCameraMask(uint16_t mask) { cameraMask_ = mask; }
    float globalZ() const { return globalZ_; }
    void setGlobalZ(float z) { globalZ_ = z; }

    // --- Life ---
    virtual void onStageEnter();
    virtual void onStageEnterDone();
    virtual void onStageExitBegin();
    virtual void onStageExit();
    // Ends every action, timer, update, node-bound listener and component of the subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Holds this node's actions, timers, update and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- Scheduling (shorthands on the context's scheduler) ---
    // Per-frame calls of the virtual update(dt).
    void startUpdates(int priority = 0);
    void stopUpdates();
    bool hasUpdates() const;
    // By default updates the enabled components.
    virtual void update(float dt);
    void schedule(const std::string& key, Scheduler::Fn fn, TimerPlan plan = {});
    void schedule(const std::string& key, Scheduler::Fn fn, double interval, int runs = kForever,
                  double delay = 0);
    void scheduleOnce(const std::string& key, Scheduler::Fn fn, double delay);
    void unschedule(const std::string& key);
    // Timers and the update.
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- Actions (on the context's runner) ---
    // Queues the action on this node; it first steps in the next phase 3. Null when refused.
    Action* run(Action* action);
    void stopActions();
    void stopAction(Action* action);
    // The first action with the tag, in run order.
    void stopActionTagged(int tag);
    void stopActionsTagged(int tag);
    Action* actionTagged(int tag) const;
    bool hasActionTagged(int tag) const;
    // Pending, paused and stepping actions.
    size_t runningActionCount() const;
    size_t runningActionCount(int tag) const;

    // --- Components ---
    // Refused (false, logged) for null, an owned component or a duplicate name.
    bool addComponent(Component* component);
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    Component* component(const std::string& name) const;
    void removeAllComponents();

    // --- Drawing ---
    virtual void visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags);
    // This node's own drawing (nothing for a plain node).
    virtual void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {}

    // Weak references to this token expire when the node is destroyed.
    std::weak_ptr<void> aliveToken() const { return alive_.weak(); }

    Node();

protected:
    // For subclasses whose transform depends on more than the node's own fields.
    void markTransformDirty() { transformChanged(); }
    // The world transform of this node in a visit under parentWorld (what a visit override draws
    // with and hands its children), kept between frames while nothing it depends on changed.
    const Mat4& visitWorld(const Mat4& parentWorld);
    // Base record of a command for this node: kind, node, name, transform and globalZ.
    DrawCommand makeCommand(std::string_view kind, const Mat4& world) const;

private:
    friend class Events;
    friend class ActionRunner;
    struct ChildIndex;

    bool attach(Node* child, int z);
    void insertSorted(Node* child);
    void eraseChild(Node* child);
    void indexChild(Node* child);
    void unindexChild(Node* child);
    void onChildTagChanged(Node* child, int oldTag);
    void onChildNameChanged(Node* child, const std::string& oldName);
    void detachChild(Node* child, bool cleanup);
    void cascadeOpacityToChildren();
    void cascadeColorToChildren();
    bool pausedForScheduling() const { return !running_ || paused_; }
    void transformChanged() {
        transformDirty_ = true;
        worldStale_ = true;
    }
    // Whether world_ is this node's world for the tree as it is now.
    bool keptWorldHolds() const;
    // The children as they are when a call that may change them starts, held while it runs.
    class ChildSnapshot;
    ChildSnapshot childSnapshot() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    // Set by the action runner when it first holds an action for this node: the many nodes that
    // never run one are paused, resumed and counted without a lookup.
    bool hadActions_ = false;
    std::unique_ptr<ChildIndex> index_;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    void* userData_ = nullptr;
    Ptr<Counted> userObject_;

    Vec2 position_;
    float positionZ_ = 0;
    float rotationX_ = 0;
    float rotationY_ = 0;
    float tiltX_ = 0;
    float tiltY_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float scaleZ_ = 1;
    float skewX_ = 0;
    float skewY_ = 0;
    Vec2 anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    mutable Mat4 local_;
    mutable bool transformDirty_ = true;
    // The world transform of the last visit, a stamp unique to that computation, and the stamp of
    // the parent's world it was computed from (kRootWorld for a root, kNoWorld for any other matrix).
    Mat4 world_;
    uint64_t worldStamp_ = 0;
    uint64_t parentWorldSeen_ = 0;
    bool worldStale_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool opacityModifiesColor_ = false;
    uint16_t cameraMask_ = kDefaultCamera;
    float globalZ_ = 0;

    // The node's place in the visit order the event dispatch numbered last: the numbering and the
    // number (see Events).
    uint64_t visitNumbering_ = 0;
    size_t visitNumber_ = 0;

    bool running_ = false;
    bool paused_ = false;
    bool enterDone_ = false;
    std::vector<Ptr<Component>> components_;
    AliveToken alive_;
};

}  // namespace engine
