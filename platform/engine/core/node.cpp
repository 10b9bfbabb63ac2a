/*
 * Maintains a scene tree whose nodes carry a transform, a look, components and bound work, and
 * walks it to record draw commands. attach makes a parent-child link and detachChild undoes it;
 * both keep the sorted child list, the key index and the retain count in step and run the stage
 * hooks. Hooks may change the tree, so the walks that call them go over retained snapshots.
 * Drawing passes world matrices down by reference, and visitWorld compares stamps to reuse them.
 * Scheduler, ActionRunner and Events are looked up through current() at each use and may be
 * absent.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/action_runner.h"
#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/services/log.h"

namespace engine {
namespace {

// Stamps start at 1 and do not repeat, so two attached siblings never compare equal in
// childBefore. eraseChild relies on that to find one exact child by binary search.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Stamps of kept world transforms: 0 and 1 name no computation.
constexpr uint64_t kNoWorld = 0;
constexpr uint64_t kRootWorld = 1;
// The first stamp handed out is 2, which keeps real computations apart from both reserved values.
uint64_t nextWorldStamp() {
    static uint64_t counter = kRootWorld;
    return ++counter;
}

uint64_t gTreeVersion = 0;

// Strict order of siblings: z decides first, the older stamp wins a tie. (z 0, arrival 9) comes
// before (z 1, arrival 2), and (z 0, arrival 3) before both.
bool childBefore(const Node* a, const Node* b) {
    return a->z() != b->z() ? a->z() < b->z() : a->arrival() < b->arrival();
}

float radians(float degrees) {
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

template <class... Args>
void warn(const char* fmt, const Args&... args) {
    log::tagged("engine", log::Level::Warn, fmt, args...);
}

}  // namespace

// Retains each child for its life; the few children most nodes have are kept without a heap block.
class Node::ChildSnapshot {
public:
    // Up to 8 pointers go into the inline array, a ninth sends the whole list to the vector.
    // Retaining follows the copy because the loop reads through begin() and end(), which need the
    // storage filled.
    explicit ChildSnapshot(const std::vector<Node*>& children) : size_(children.size()) {
        if (size_ > kInline)
            spill_.assign(children.begin(), children.end());
        else
            std::copy(children.begin(), children.end(), inline_.begin());
        for (Node* child : *this)
            child->retain();
    }
    // A copy would release the same children a second time. childSnapshot can still return one by
    // value, since the returned temporary is built directly in its destination.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    ~ChildSnapshot() {
        for (Node* child : *this)
            child->release();
    }
    Node* const* begin() const { return size_ > kInline ? spill_.data() : inline_.data(); }
    Node* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kInline = 8;
    std::array<Node*, kInline> inline_{};
    std::vector<Node*> spill_;
    size_t size_;
};

// Hashed lookups of children by tag and by name. Each bucket lists the children with that key in
// no particular order; the first in child order is picked (buckets are almost always single).
struct Node::ChildIndex {
    // The buckets hold plain pointers; the retain taken in attach keeps them valid. A child must
    // therefore leave its buckets before detachChild releases it.
    std::unordered_map<int, std::vector<Node*>> byTag;
    std::unordered_map<std::string, std::vector<Node*>> byName;

    template <class Map, class Key>
    static void put(Map& map, const Key& key, Node* child) {
        map[key].push_back(child);
    }
    template <class Map, class Key>
    static void take(Map& map, const Key& key, Node* child) {
        // An unknown key or child is ignored. A bucket that runs empty is erased, so the map does
        // not grow with keys that are no longer used.
        auto it = map.find(key);
        if (it == map.end()) return;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
        if (list.empty()) map.erase(it);
    }
    template <class Map, class Key>
    static Node* first(const Map& map, const Key& key) {
        auto it = map.find(key);
        if (it == map.end() || it->second.empty()) return nullptr;
        const auto& list = it->second;
        // A scan of the bucket gives the first match in child order without keeping buckets
        // sorted, so setZ can reorder children without touching the index.
        return *std::min_element(list.begin(), list.end(), childBefore);
    }
};

Node* Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node dies only when nothing holds it, so it is neither running nor attached. Drop
    // everything bound to it without calling back into it.
    ++gTreeVersion;
    for (Node* child : children_) {
        // A child that something else still holds outlives this node, so its back pointer is
        // cleared before the release that may destroy it.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (ActionRunner* runner = ActionRunner::current()) runner->dropAllFor(this);
    if (Scheduler* scheduler = Scheduler::current()) scheduler->unscheduleAll(this);
    if (Events* events = Events::current()) events->removeAllFor(this);
    // Only the back pointers are cleared here: onExit and onRemove are not called. The components
    // themselves are released when the member vector is destroyed.
    for (auto& c : components_)
        c->owner_ = nullptr;
}

// --- Tree ---

void Node::add(Node* child) {
    add(child, child ? child->z_ : 0);
}

void Node::add(Node* child, int z) {
    attach(child, z);
}

void Node::add(Node* child, int z, int tag) {
    if (!child) {
        attach(child, z);
        return;
    }
    // The tag is written directly, without telling a parent. On an attached child that would leave
    // the old parent's index filed under the former tag, so such a child goes to attach untouched.
    if (child->parent_) {
        attach(child, z);  // refused and logged there
        return;
    }
    // Set before attach so that indexChild files the child under the new tag straight away.
    child->tag_ = tag;
    attach(child, z);
}

void Node::add(Node* child, int z, const std::string& name) {
    // As with the tag, the name is written only while the child has no parent whose index could go
    // stale.
    if (child && !child->parent_) child->name_ = name;
    attach(child, z);
}

bool Node::attach(Node* child, int z) {
    if (!child) {
        warn("add: null child");
        return false;
    }
    if (child->parent_) {
        warn("add: the child already has a parent");
        return false;
    }
    // isAncestorOf counts the node itself, so this refuses node.add(node) as well as a longer
    // cycle. A cycle would make the loops that follow parent_ endless.
    if (child->isAncestorOf(this)) {
        warn("add: a node cannot be added below itself");
        return false;
    }
    // This retain is the parent's hold and is matched by the release in detachChild or in the
    // parent's destructor. The parent, z and arrival must be set before insertSorted, which
    // compares by the last two.
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    insertSorted(child);
    indexChild(child);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        // The enter hooks may remove the child again, and this hold keeps it valid for the checks
        // after them.
        Ptr<Node> hold(child);
        child->onStageEnter();
        // If this node is itself still entering, enterDone_ is false and the child is left to this
        // node's own onStageEnterDone. The other two checks skip a child that onStageEnter moved
        // away or stopped.
        if (enterDone_ && child->parent_ == this && child->running_) child->onStageEnterDone();
    }
    return true;
}

void Node::insertSorted(Node* child) {
    ++gTreeVersion;
    // The position after the last child that does not sort later. With z values 0, 0, 5 a new
    // child at z 0 lands at index 2, behind its equals.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, childBefore);
    children_.insert(pos, child);
}

void Node::eraseChild(Node* child) {
    ++gTreeVersion;
    // The search uses the child's current z and arrival, so both must still be the values it was
    // inserted with.
    auto pos = std::lower_bound(children_.begin(), children_.end(), child, childBefore);
    if (pos != children_.end() && *pos == child) {
        children_.erase(pos);
        return;
    }
    // Not where its key says (should not happen); fall back to a scan.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::indexChild(Node* child) {
    // Children with neither key cost nothing, and a parent whose children have no keys never
    // allocates an index.
    if (child->tag_ == kNoTag && child->name_.empty()) return;
    if (!index_) index_ = std::make_unique<ChildIndex>();
    if (child->tag_ != kNoTag) ChildIndex::put(index_->byTag, child->tag_, child);
    if (!child->name_.empty()) ChildIndex::put(index_->byName, child->name_, child);
}

void Node::unindexChild(Node* child) {
    if (!index_) return;
    // Looks under the child's present keys. That works because setTag and setName refile an
    // attached child at the moment a key changes.
    if (child->tag_ != kNoTag) ChildIndex::take(index_->byTag, child->tag_, child);
    if (!child->name_.empty()) ChildIndex::take(index_->byName, child->name_, child);
}

void Node::onChildTagChanged(Node* child, int oldTag) {
    // The child already carries its new tag here, so the old bucket can only be found through
    // oldTag.
    if (oldTag != kNoTag && index_) ChildIndex::take(index_->byTag, oldTag, child);
    if (child->tag_ != kNoTag) {
        if (!index_) index_ = std::make_unique<ChildIndex>();
        ChildIndex::put(index_->byTag, child->tag_, child);
    }
}

void Node::onChildNameChanged(Node* child, const std::string& oldName) {
    if (!oldName.empty() && index_) ChildIndex::take(index_->byName, oldName, child);
    if (!child->name_.empty()) {
        if (!index_) index_ = std::make_unique<ChildIndex>();
        ChildIndex::put(index_->byName, child->name_, child);
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // The caller holds the child.
    if (child->running_) {
        // The hooks and the cleanup run while the child is still linked, so they can reach the
        // parent. Unlinking comes after them.
        child->onStageExitBegin();
        child->onStageExit();
    }
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // a hook moved it elsewhere
    // A hook that detached the child has already undone the link, and the check above then
    // prevents a second release. Both removals read the child's keys, so they come before the
    // parent pointer and the hold are dropped.
    eraseChild(child);
    unindexChild(child);
    child->parent_ = nullptr;
    child->release();
}

void Node::remove(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // detachChild gives up the parent's hold, perhaps the last one. This one keeps the child alive
    // until the call has finished with it.
    Ptr<Node> hold(child);
    detachChild(child, cleanup);
}

void Node::detach(bool cleanup) {
    // The node may be destroyed by the time this returns if only its parent held it, so callers
    // should not touch it afterwards without a hold of their own.
    if (parent_) parent_->remove(this, cleanup);
}

void Node::removeChildren(bool cleanup) {
    for (Node* child : childSnapshot()) {
        // Skips children that an earlier child's hooks already removed or moved. Children added by
        // those hooks are not in the snapshot and stay.
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes only the first match in child order; others with the same tag stay.
    if (Node* child = childByTag(tag)) {
        remove(child, cleanup);
    } else if (tag != kNoTag) {
        log::tagged("engine", log::Level::Debug, "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = childByName(name)) remove(child, cleanup);
}

Node* Node::childByTag(int tag) const {
    if (tag == kNoTag || !index_) return nullptr;
    return ChildIndex::first(index_->byTag, tag);
}

Node* Node::childByName(const std::string& name) const {
    if (name.empty() || !index_) return nullptr;
    return ChildIndex::first(index_->byName, name);
}

uint64_t Node::treeVersion() {
    return gTreeVersion;
}

bool Node::isAncestorOf(const Node* other) const {
    // Climbs from the other node towards the root, so the cost is its depth, whatever the size of
    // this subtree. A null argument gives false.
    for (const Node* n = other; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

void Node::setZ(int z) {
    if (parent_) {
        // The child must leave the list under its old key, or the binary search would look in the
        // wrong place. The fresh stamp moves it behind its equals even if z is unchanged: A, B, C
        // at z 0 become B, C, A after A.setZ(0).
        parent_->eraseChild(this);
        z_ = z;
        arrival_ = nextArrival();
        parent_->insertSorted(this);
    } else {
        z_ = z;
        arrival_ = nextArrival();
    }
}

Node::ChildSnapshot Node::childSnapshot() const {
    return ChildSnapshot(children_);
}

// --- Identity ---

void Node::setTag(int tag) {
    if (tag == tag_) return;
    // Kept because the parent's index still files this node under it.
    const int old = tag_;
    tag_ = tag;
    if (parent_) parent_->onChildTagChanged(this, old);
}

void Node::setName(const std::string& name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = name;
    if (parent_) parent_->onChildNameChanged(this, old);
}

// --- Transform ---

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformChanged();
}

void Node::setPositionZ(float z) {
    positionZ_ = z;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotationX_ = rotationY_ = degrees;
    transformChanged();
}

void Node::setRotationX(float degrees) {
    rotationX_ = degrees;
    transformChanged();
}

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
    transformChanged();
}

void Node::setRotation3d(Vec3 r) {
    tiltX_ = r.x;
    tiltY_ = r.y;
    // setRotation marks the transform as changed; the tilts alone would not need it, as
    // localTransform does not read them.
    setRotation(r.z);
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = scaleZ_ = s;
    transformChanged();
}

// Leaves scaleZ as it is, unlike the one-argument form.
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformChanged();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformChanged();
}

void Node::setScaleZ(float s) {
    scaleZ_ = s;
    transformChanged();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    transformChanged();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    transformChanged();
}

void Node::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    transformChanged();
}

void Node::setContentSize(Size size) {
    size_ = size;
    transformChanged();
}

void Node::setIgnoresAnchorForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

const Mat4& Node::localTransform() const {
    if (!transformDirty_) return local_;
    // T(pos) * R * S * K * T(-anchor): composed directly; the 2D part is
    //   [a c] = R * S * K with R = [cos rx, sin ry; -sin rx, cos ry] (clockwise turns of each axis).
    //   [b d]
    const double rx = radians(rotationX_), ry = radians(rotationY_);
    // With both rotations at 90 and scale 1, the cosines are 0 and the sines 1, giving a = 0, b =
    // -1, c = 1, d = 0. The point (1, 0) goes to (0, -1), a clockwise quarter turn with y up.
    const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry);
    const double kx = std::tan(radians(skewX_)), ky = std::tan(radians(skewY_));
    // R * S
    const double r00 = cx * scaleX_, r01 = sy * scaleY_;
    const double r10 = -sx * scaleX_, r11 = cy * scaleY_;
    // (R * S) * K with K = [1 kx; ky 1]
    const double a = r00 + r01 * ky, c = r00 * kx + r01;
    const double b = r10 + r11 * ky, d = r10 * kx + r11;
    double tx = position_.x, ty = position_.y;
    // Shifts the origin so that the anchor point lands on the position. Size 100 x 50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100) give ax = 50, ay = 25 and a translation of (100,
    // 50); the local point (50, 25) then maps to (200, 100).
    if (!ignoreAnchor_) {
        const double ax = double(anchor_.x) * size_.width, ay = double(anchor_.y) * size_.height;
        tx -= a * ax + c * ay;
        ty -= b * ax + d * ay;
    }
    Mat4 m;
    // Elements run column by column: 0 and 1 are where the x axis goes, 4 and 5 the y axis, 12 to
    // 14 the translation.
    m.m[0] = static_cast<float>(a);
    m.m[1] = static_cast<float>(b);
    m.m[4] = static_cast<float>(c);
    m.m[5] = static_cast<float>(d);
    m.m[10] = scaleZ_;
    m.m[12] = static_cast<float>(tx);
    m.m[13] = static_cast<float>(ty);
    m.m[14] = positionZ_;
    local_ = m;
    // Only the local flag is cleared. worldStale_ stays set, so a read of the local transform
    // between frames does not hide the change from visitWorld.
    transformDirty_ = false;
    return local_;
}

Mat4 Node::worldTransform() const {
    // The check is repeated at each level, so the climb stops at the nearest ancestor whose kept
    // world holds. Nothing is stored here; visitWorld alone writes world_.
    if (keptWorldHolds()) return world_;
    if (!parent_) return localTransform();
    return parent_->worldTransform() * localTransform();
}

bool Node::keptWorldHolds() const {
    // Every link up to the root has to match, because a moved ancestor marks only itself stale.
    // Moving a node to another parent needs no mark either: stamps are unique, so the new parent's
    // differs from the one seen.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->worldStale_) return false;
        const uint64_t from = n->parent_ ? n->parent_->worldStamp_ : kRootWorld;
        // A node last computed under a foreign matrix has seen 0, which equals the stamp of a
        // parent never visited. That parent is still stale, so the next step of the walk returns
        // false.
        if (n->parentWorldSeen_ != from) return false;
    }
    return true;
}

const Mat4& Node::visitWorld(const Mat4& parentWorld) {
    uint64_t from = kNoWorld;
    if (parent_) {
        // The parent's matrix is recognised by address, not by value. A visit override must pass
        // on the reference it got from visitWorld; a copy counts as a foreign matrix and is
        // recomputed each time.
        if (&parentWorld == &parent_->world_) from = parent_->worldStamp_;
    } else if (parentWorld == Mat4::identity()) {
        from = kRootWorld;
    }
    // For a root and one child, the first visit stamps them 2 and 3, and the child has seen 2.
    // Moving the root gives it stamp 4; the child finds 4 instead of 2 and recomputes as 5. With
    // nothing changed, both keep their matrices.
    if (from == kNoWorld || worldStale_ || from != parentWorldSeen_) {
        world_ = from == kRootWorld ? localTransform() : parentWorld * localTransform();
        worldStamp_ = nextWorldStamp();
        parentWorldSeen_ = from;
        worldStale_ = false;
    }
    return world_;
}

Vec2 Node::toLocal(Vec2 world) const {
    return worldTransform().inverse().transformPoint(world);
}

Vec2 Node::toWorld(Vec2 local) const {
    return worldTransform().transformPoint(local);
}

Vec2 Node::toLocalAR(Vec2 world) const {
    // For size 100 x 50 and anchor (0.5, 0.5), the node-space point (60, 30) becomes (10, 5).
    return toLocal(world) - anchorInPoints();
}

Vec2 Node::toWorldAR(Vec2 local) const {
    return toWorld(local + anchorInPoints());
}

Rect Node::boundsInParent() const {
    const Mat4& m = localTransform();
    // All four corners are needed, since rotation or skew can make any of them the extreme. A 100
    // x 50 node at the origin with anchor (0, 0), turned by 90, has bounds of about x 0, y -100,
    // width 50, height 100.
    const Vec2 corners[4] = {m.transformPoint(Vec2{0, 0}), m.transformPoint(Vec2{size_.width, 0}),
                             m.transformPoint(Vec2{0, size_.height}),
                             m.transformPoint(Vec2{size_.width, size_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- Look ---

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as fully opaque, 255, which leaves the node's own
    // value unchanged.
    const bool fromParent = parent_ && parent_->cascadeOpacity_;
    updateDisplayedOpacity(fromParent ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow. Opacity 200 under a parent
    // showing 128 gives 25600 / 255, cut to 100.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) cascadeOpacityToChildren();
}

void Node::cascadeOpacityToChildren() {
    // When cascading has just been switched off, 255 goes down once so that the children return to
    // their own opacity.
    const uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    // Walks the live list without a snapshot, so an override of updateDisplayedOpacity must not
    // add, remove or reorder children of this node. The same holds for colour.
    for (Node* child : children_)
        child->updateDisplayedOpacity(passed);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    cascadeOpacityToChildren();
}

void Node::setColor(Color3B color) {
    color_ = color;
    const bool fromParent = parent_ && parent_->cascadeColor_;
    updateDisplayedColor(fromParent ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedColor(Color3B parentColor) {
    // Each channel scales on its own, with white as the neutral value: red 100 under a parent red
    // of 51 shows as 20.
    displayedColor_.r = static_cast<uint8_t>(color_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<uint8_t>(color_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<uint8_t>(color_.b * parentColor.b / 255);
    if (cascadeColor_) cascadeColorToChildren();
}

void Node::cascadeColorToChildren() {
    const Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (Node* child : children_)
        child->updateDisplayedColor(passed);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    cascadeColorToChildren();
}

// --- Life ---

void Node::onStageEnter() {
    // Set before any hook runs, so a child added from a component's onEnter enters at once through
    // attach. The loop below then finds it running and does not enter it twice.
    running_ = true;
    // Also lifts a pause() made before entering, as resume clears paused_.
    resume();
    // Iterates over a retained copy because onEnter may add or remove components.
    for (auto& c : std::vector<Ptr<Component>>(components_.begin(), components_.end()))
        c->onEnter();
    for (Node* child : childSnapshot()) {
        if (child->parent_ == this && !child->running_) child->onStageEnter();
    }
}

void Node::onStageEnterDone() {
    enterDone_ = true;
    for (Node* child : childSnapshot()) {
        if (child->parent_ == this && child->running_) child->onStageEnterDone();
    }
}

void Node::onStageExitBegin() {
    for (Node* child : childSnapshot()) {
        if (child->parent_ == this) child->onStageExitBegin();
    }
    // From here on, a child added before the exit completes gets no onStageEnterDone from attach.
    enterDone_ = false;
}

void Node::onStageExit() {
    for (Node* child : childSnapshot()) {
        if (child->parent_ == this && child->running_) child->onStageExit();
    }
    // Bound work is held only after the children have left. Components hear onExit last, when
    // isRunning() is already false, whereas on entering they come before the children.
    pause();
    running_ = false;
    enterDone_ = false;
    for (auto& c : std::vector<Ptr<Component>>(components_.begin(), components_.end()))
        c->onExit();
}

void Node::cleanup() {
    // The node's own work ends before its children's. The links of the subtree stay as they are:
    // cleanup ends work but detaches nobody.
    stopActions();
    unscheduleAll();
    if (Events* events = Events::current()) events->removeAllFor(this);
    removeAllComponents();
    for (Node* child : childSnapshot())
        child->cleanup();
}

void Node::pause() {
    paused_ = true;
    if (Scheduler* s = Scheduler::current()) s->pause(this);
    if (ActionRunner* r = ActionRunner::current()) r->pause(this);
}

void Node::resume() {
    paused_ = false;
    if (Scheduler* s = Scheduler::current()) s->resume(this);
    if (ActionRunner* r = ActionRunner::current()) r->resume(this);
}

// --- Scheduling ---

namespace {
// Calls that start work use these helpers and log a missing context. Calls that stop or query work
// ask current() directly and quietly do nothing or report none.
Scheduler* scheduler(const char* what) {
    Scheduler* s = Scheduler::current();
    if (!s) warn("%s: no scheduler (no context)", what);
    return s;
}
ActionRunner* runner(const char* what) {
    ActionRunner* r = ActionRunner::current();
    if (!r) warn("%s: no action runner (no context)", what);
    return r;
}
}  // namespace

void Node::startUpdates(int priority) {
    if (Scheduler* s = scheduler("startUpdates")) {
        // The callback captures a bare this, so it must not outlive the node; unscheduleAll in the
        // destructor drops it. The last argument registers the update as paused while the node is
        // off stage or paused, and resume() later releases it.
        s->startUpdates(
            this, priority, [this](float dt) { update(dt); }, pausedForScheduling());
    }
}

void Node::stopUpdates() {
    if (Scheduler* s = Scheduler::current()) s->stopUpdates(this);
}

bool Node::hasUpdates() const {
    Scheduler* s = Scheduler::current();
    return s && s->hasUpdates(const_cast<Node*>(this));
}

void Node::update(float dt) {
    // Saves copying the vector on each frame for nodes without components.
    if (components_.empty()) return;
    for (auto& c : std::vector<Ptr<Component>>(components_.begin(), components_.end())) {
        // A component removed by an earlier one's update is still in the copy, but its owner_ is
        // null by then, so it is skipped.
        if (c->owner_ == this && c->isEnabled()) c->update(dt);
    }
}

void Node::schedule(const std::string& key, Scheduler::Fn fn, TimerPlan plan) {
    if (Scheduler* s = scheduler("schedule"))
        s->schedule(this, key, std::move(fn), plan, pausedForScheduling());
}

void Node::schedule(const std::string& key, Scheduler::Fn fn, double interval, int runs, double delay) {
    schedule(key, std::move(fn), TimerPlan{interval, runs, delay});
}

void Node::scheduleOnce(const std::string& key, Scheduler::Fn fn, double delay) {
    if (Scheduler* s = scheduler("scheduleOnce")) {
        s->scheduleOnce(this, key, std::move(fn), delay, pausedForScheduling());
    }
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = Scheduler::current()) s->unschedule(this, key);
}

void Node::unscheduleAll() {
    if (Scheduler* s = Scheduler::current()) s->unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = Scheduler::current();
    return s && s->isScheduled(const_cast<Node*>(this), key);
}

// --- Actions ---

Action* Node::run(Action* action) {
    if (!action) {
        warn("run: null action");
        return nullptr;
    }
    ActionRunner* r = runner("run");
    return r ? r->add(action, this, pausedForScheduling()) : nullptr;
}

void Node::stopActions() {
    if (ActionRunner* r = ActionRunner::current()) r->removeAllFor(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone, so a node can stop only its own.
    if (!action || action->target() != this) return;
    if (ActionRunner* r = ActionRunner::current()) r->remove(action);
}

void Node::stopActionTagged(int tag) {
    if (ActionRunner* r = ActionRunner::current()) r->removeTagged(this, tag, false);
}

void Node::stopActionsTagged(int tag) {
    if (ActionRunner* r = ActionRunner::current()) r->removeTagged(this, tag, true);
}

Action* Node::actionTagged(int tag) const {
    ActionRunner* r = ActionRunner::current();
    return r ? r->tagged(this, tag) : nullptr;
}

bool Node::hasActionTagged(int tag) const {
    return actionTagged(tag) != nullptr;
}

size_t Node::runningActionCount() const {
    ActionRunner* r = ActionRunner::current();
    return r ? r->count(this) : 0;
}

size_t Node::runningActionCount(int tag) const {
    ActionRunner* r = ActionRunner::current();
    return r ? r->count(this, tag) : 0;
}

// --- Components ---

bool Node::addComponent(Component* component) {
    if (!component) {
        warn("addComponent: null component");
        return false;
    }
    if (component->owner_) {
        warn("addComponent: '%s' already belongs to a node", component->name().c_str());
        return false;
    }
    // Names must be unique within a node, but any number of components may have an empty name.
    if (!component->name().empty() && this->component(component->name())) {
        warn("addComponent: a component named '%s' exists", component->name().c_str());
        return false;
    }
    components_.emplace_back(component);
    component->owner_ = this;
    component->onAdd();
    // A component that left this node during onAdd is not told that it entered. On a node that is
    // not running, onEnter waits for onStageEnter.
    if (running_ && component->owner_ == this) component->onEnter();
    return true;
}

bool Node::removeComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const Ptr<Component>& c) { return c.get() == component; });
    if (it == components_.end()) return false;
    // Keeps the component alive once the vector lets go of it. It is erased before the hooks, so a
    // nested removal from onExit or onRemove finds nothing and returns false, while owner_ still
    // names this node until both are done.
    Ptr<Component> hold = *it;
    components_.erase(it);
    if (running_) hold->onExit();
    hold->onRemove();
    hold->owner_ = nullptr;
    return true;
}

bool Node::removeComponent(const std::string& name) {
    Component* c = component(name);
    return c && removeComponent(c);
}

Component* Node::component(const std::string& name) const {
    // A linear search in order of adding. Unlike childByName, an empty name does match here: it
    // finds the first unnamed component.
    for (const auto& c : components_) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

void Node::removeAllComponents() {
    // Goes from the last added to the first and tests the vector anew each time, so a component
    // added by a hook on the way is removed too.
    while (!components_.empty())
        removeComponent(components_.back().get());
}

// --- Drawing ---

void Node::visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) {
    if (!visible_) return;
    // Must stay a reference to world_, as the children recognise their parent's matrix by its
    // address.
    const Mat4& world = visitWorld(parentWorld);
    recorder.push(world);
    size_t i = 0;
    // Works because the list is sorted by z: with -2, -1, 0, 3 two children are visited, then
    // draw() runs, then the other two. Indexing the live list with a fresh size check tolerates a
    // visit that changes it, and the hold keeps the current child alive.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        Ptr<Node> child(children_[i]);
        child->visit(recorder, world, flags);
    }
    draw(recorder, world, flags);
    for (; i < children_.size(); ++i) {
        Ptr<Node> child(children_[i]);
        child->visit(recorder, world, flags);
    }
    // Balances the push above; the early return for an invisible node comes before both.
    recorder.pop();
}

DrawCommand Node::makeCommand(std::string_view kind, const Mat4& world) const {
    DrawCommand c;
    c.kind = kind;
    c.node = this;
    c.name = name_;
    c.transform = world;
    c.globalZ = globalZ_;
    // Takes the displayed colour and opacity, so what the parents cascade is already included.
    c.color = Color4B(displayedColor_, displayedOpacity_);
    return c;
}

}  // namespace engine
