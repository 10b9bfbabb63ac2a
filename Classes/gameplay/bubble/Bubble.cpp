/*
 * Builds a bubble from parts hung on one node: a picture made on demand, a holder for named
 * property overlays, a hidden mask and, for some kinds, a skeleton. The death helpers play a clip
 * or particles and end in Bubble::die, which queues detach, and detach takes the node off its
 * parent. A falling bubble skips that queue: detachForFall hands back either the bubble itself or
 * a clone, already off the board.
 */
#include "gameplay/bubble/Bubble.h"

#include <cstdio>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/queue.h"
#include "engine/services/log.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/NormalBubble.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"

namespace {

// The removal effect of a property overlay: a particle group and a sound (either may be absent).
struct PropertyEffect {
    // A Property byte index; an index without an entry, such as 2, loses its overlay with no
    // effect or sound.
    int index;
    const char* group;
    const char* sound;
};
constexpr PropertyEffect kPropertyEffects[] = {
    {3, "dead_stone", nullptr},
    {4, "water_dead", "sounds/water_dead.mp3"},
    {7, "dead_chain1", "sounds/ball_chain_dead.mp3"},
    {9, "dead_ice", "sounds/dead_ice.mp3"},
};

}  // namespace

Bubble* Bubble::create(int type, int row, int col) {
    return engine::create<Bubble>(type, row, col);
}

// Leaves exactly two children, the overlay holder and the mask; setSpriteFrame adds the picture as
// the third. showsAsItsClone counts on that total of 3.
bool Bubble::init(int type, int r, int c) {
    if (!engine::Node::init()) return false;
    row = r;
    col = c;
    typeId = type;
    setCascadeOpacityEnabled(true);
    propertyNode = engine::Node::create();
    if (!propertyNode) return false;
    propertyNode->setCascadeOpacityEnabled(true);
    add(propertyNode.get(), kPropertyZ);
    // A sprite even when the frame is missing, so showMask/hideMask always have their target.
    maskSprite = engine::Sprite::create();
    if (!maskSprite) return false;
    maskSprite->setFrame(kMaskFrame);
    maskSprite->setVisible(false);
    add(maskSprite.get(), kMaskZ);
    return true;
}

void Bubble::setSpriteFrame(engine::SheetFrame* frame) {
    if (!mainSprite) {
        mainSprite = engine::Sprite::create();
        if (!mainSprite) return;
        add(mainSprite.get(), kPictureZ);
    }
    mainSprite->setFrame(frame);
}

// The key an overlay is stored and later removed under: a chain of level 2 gives "7_2". Two ints
// of up to 11 characters fit the 32 bytes.
std::string Bubble::propertyName(int index, int value) {
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d", index, value);
    return name;
}

void Bubble::addPropertySprite(engine::Node* overlay, int index, int value, int z) {
    addPropertySprite(overlay, propertyName(index, value), z);
}

void Bubble::addPropertySprite(engine::Node* overlay, const std::string& name, int z) {
    if (!overlay || !propertyNode) return;
    propertyNode->add(overlay, z, name);
}

// The value must be the one the overlay was added with, or the name does not match. The effect
// hangs on the bubble rather than on the overlay, so it plays on after the overlay is gone.
void Bubble::removePropertySprite(int index, int value) {
    for (const PropertyEffect& effect : kPropertyEffects) {
        if (effect.index != index) continue;
        addEffect(effect.group, kPropertyEffectZ);
        if (effect.sound) playSound(effect.sound);
        break;
    }
    if (propertyNode) propertyNode->removeChildByName(propertyName(index, value), true);
}

void Bubble::shoot(float) {}

// The new bubble's looks come from typeId, not from the frame shown now. Of the overlays, just
// named Cover nodes are carried over, all at z 0; marks such as the tag or a running action are
// not copied here.
Bubble* Bubble::clone() {
    Bubble* copy = BubbleUtils::createBubble(typeId, row, col);
    if (!copy || !propertyNode) return copy;
    for (engine::Node* child : propertyNode->children()) {
        auto* cover = dynamic_cast<Cover*>(child);
        if (!cover || cover->name().empty()) continue;
        if (Cover* coverCopy = cover->clone()) copy->addPropertySprite(coverCopy, cover->name(), 0);
    }
    return copy;
}

namespace {

// Nothing about the node's looks differs from a new node's, where it stands within its parent aside
// (its anchor and size are its kind's: nothing in a bubble changes them).
bool looksAsMade(const engine::Node& n, bool visible) {
    return n.isVisible() == visible && n.opacity() == 255 && n.color() == engine::Color3B::white() &&
           n.scaleX() == 1 && n.scaleY() == 1 && n.scaleZ() == 1 && n.rotationX() == 0 &&
           n.rotationY() == 0 && n.skewX() == 0 && n.skewY() == 0 && n.tiltX() == 0 && n.tiltY() == 0 &&
           n.positionZ() == 0 && n.name().empty() && !n.userData() && !n.userObject();
}

// ... and it stands where a new one stands and runs nothing.
bool partAsMade(const engine::Node& n, bool visible) {
    return looksAsMade(n, visible) && n.position() == engine::Vec2{} && n.runningActionCount() == 0;
}

}  // namespace

// Decides whether detachForFall may reuse this node instead of cloning it. Any doubt answers
// false, which merely costs a clone: a skeleton, an overlay, a fourth child such as a running
// effect, or a swapped frame is enough.
bool Bubble::showsAsItsClone() const {
    // The kinds whose clone is a new node of the same class with its picture and nothing else.
    const bool plain = (typeid(*this) == typeid(NormalBubble) && typeId >= 1 && typeId <= 7) ||
                       (typeid(*this) == typeid(Bubble) && typeId == toInt(BallProperty::Rock));
    if (!plain || animation || !mainSprite || !propertyNode || !maskSprite) return false;
    if (childCount() != 3 || propertyNode->childCount() != 0) return false;
    if (!partAsMade(*propertyNode, true) || !partAsMade(*maskSprite, false)) return false;
    // The picture, whose size comes with its frame, which must be the kind's.
    const engine::Sprite& picture = *mainSprite;
    if (!partAsMade(picture, true) || picture.isFlippedX() || picture.isFlippedY()) return false;
    const engine::SheetFrame* kind =
        engine::SheetFrameStore::current().get(BubbleUtils::bubbleFrameName(typeId));
    if (!picture.isFrameDisplayed(kind)) return false;
    // The bubble itself may stand anywhere and run a wobble, which the hand-over stops.
    return looksAsMade(*this, true) && anchor() == engine::Vec2{} && contentSize() == engine::Size{};
}

engine::Ptr<Bubble> Bubble::detachForFall() {
    engine::Node* owner = parent();
    if (owner && showsAsItsClone()) {
        // Holds the bubble while its parent lets go of it; without this the removal could free it
        // before it is returned.
        engine::Ptr<Bubble> self(this);
        owner->remove(this, false);
        // The parts were just checked to run nothing, so stopping the bubble's own actions is
        // enough after a removal without cleanup.
        stopActions();
        setTag(engine::Node::kNoTag);
        return self;
    }
    // The clone is taken before detach, whose cleanup could release this bubble. The result is
    // null when no clone could be made.
    engine::Ptr<Bubble> copy(clone());
    detach(true);
    return copy;
}

void Bubble::setTypeId(int id) {
    typeId = id;
}

// The detach waits for the queue because this is called from the callbacks of the bubble's own
// children; removing the bubble at once could destroy a skeleton or particle group still running
// its callback. If death is asked for twice, the second task finds no parent and does nothing.
void Bubble::die() {
    setTag(-1);
    // The task keeps the bubble: if its parent is gone by then, the bubble is only released.
    engine::Ptr<Bubble> self(this);
    engine::MainQueue::shared().post([self] { self->detach(true); });
}

void Bubble::detach(bool cleanup) {
    engine::Node* owner = parent();
    if (!owner) return;
    BubbleUtils::put(this);
    // This may drop the last reference, so nothing may touch the bubble after it.
    owner->remove(this, cleanup);
}

void Bubble::showMask() {
    if (maskSprite) maskSprite->setVisible(true);
}

void Bubble::hideMask() {
    if (maskSprite) maskSprite->setVisible(false);
}

void Bubble::hideAll() {
    hide(kHideEverything);
}

void Bubble::reset() {
    if (propertyNode) propertyNode->removeChildren(true);
    stopActions();
}

// Hides part by part, not the bubble node itself, so a death effect added as a new child still
// shows.
void Bubble::hide(unsigned what) {
    if ((what & kHideMain) && mainSprite) mainSprite->setVisible(false);
    if ((what & kHideAnimation) && animation) animation->setVisible(false);
    if ((what & kHideProperties) && propertyNode) propertyNode->setVisible(false);
    if ((what & kHideMask) && maskSprite) maskSprite->setVisible(false);
}

void Bubble::setLooks(const std::string& file, const std::string& clip) {
    cc::Spine* looks = cc::Spine::create(file, "");
    if (!looks) {
        engine::log::debug("bubble %d: no skeleton \"%s\"", typeId, file.c_str());
        return;
    }
    // The old skeleton goes once its replacement exists, so a failed load keeps the previous
    // looks.
    if (animation) remove(animation.get());
    animation = looks;
    looks->setAnimation(0, clip, true);
    add(looks, kPictureZ);
}

void Bubble::playThenLoop(const std::string& clip, const std::string& then) {
    if (!animation) return;
    animation->setAnimation(0, clip, false);
    animation->addAnimation(0, then, true, 0);
}

void Bubble::dieByAnimation(const std::string& file, const std::string& clip) {
    cc::Spine* boom = cc::Spine::create(file, "");
    if (!boom) {
        // Nothing will end the death: the bubble stays, hidden and out of every lookup by tag.
        engine::log::warn("bubble %d: no death skeleton \"%s\"", typeId, file.c_str());
        return;
    }
    boom->setAnimation(0, clip, false);
    // The listener holds a bare pointer to the bubble; the weak token tells it whether the bubble
    // still exists.
    std::weak_ptr<void> alive = aliveToken();
    boom->setCompleteListener([this, alive](cc::TrackEntry*) {
        // The qualified call skips the subclass's die, which would otherwise start the death clip
        // again.
        if (!alive.expired()) Bubble::die();
    });
    add(boom, kDeathEffectZ);
}

// Unlike dieByAnimation, a missing effect does not strand the bubble: it dies at once. Otherwise
// the removal of the particle group ends the death.
void Bubble::dieByParticles(const std::string& group) {
    cc::ParticleGroup* effect =
        cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(group);
    if (!effect) {
        Bubble::die();
        return;
    }
    std::weak_ptr<void> alive = aliveToken();
    effect->removeCallback = [this, alive](cc::ParticleGroup*) {
        if (!alive.expired()) Bubble::die();
    };
    effect->setPosition(0, 0);
    add(effect, kDeathEffectZ);
}

// The bubble's node tree holds the effect, so it leaves with the bubble if that goes first.
// Callers must expect null for an unknown group.
cc::ParticleGroup* Bubble::addEffect(const std::string& group, int z) {
    cc::ParticleGroup* effect =
        cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(group);
    if (!effect) return nullptr;
    effect->setPosition(0, 0);
    add(effect, z);
    return effect;
}

void Bubble::playSound(const std::string& path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}
