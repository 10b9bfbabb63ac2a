// Bubble: the node of one board bubble or shooter ball: its picture or skeletal animation, the
// overlays of its cell properties, a highlight mask, and its own death.
//
// Children: `mainSprite` (depth 0, made by the first setSpriteFrame), `animation` (depth 0, the
// skeletal looks of the kinds that have one), `propertyNode` (depth 1, the overlays, each named
// "<index>_<value>"), `maskSprite` ("bubbles/guide.png", depth 2, hidden until showMask). The node
// cascades its opacity to them.
//
// Dying. die() sets the tag to -1 at once (so lookups by tag no longer find the bubble) and posts one
// task to the main-thread queue that removes the bubble from its parent; the task holds a reference,
// so a bubble whose parent went away meanwhile is simply released. Kinds with a death effect end in
// Bubble::die() when their effect ends (see each class). A bubble keeps its type id until it is gone.
//
// Bubbles are made by BubbleUtils from a type id or a cell's tile data; the board model is separate:
// a bubble only remembers its type and the cell it was made for (-1, -1 for the shooter's prop balls).
#pragma once

#include <string>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/media/sheet_frame.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/Spine.h"

class Bubble : public engine::Node {
public:
    // Depths inside the bubble.
    static constexpr int kPictureZ = 0;
    static constexpr int kPropertyZ = 1;
    static constexpr int kMaskZ = 2;
    static constexpr int kPropertyEffectZ = 2;
    static constexpr int kDeathEffectZ = 10;
    static constexpr const char* kMaskFrame = "bubbles/guide.png";

    static Bubble* create(int type, int row, int col);
    using engine::Node::init;
    bool init(int type, int row, int col);

    int getRow() const { return row; }
    int getCol() const { return col; }
    int getTypeId() const { return typeId; }
    // The cell the bubble stands for (a landed shot ball takes its cell).
    void setCell(int r, int c) {
        row = r;
        col = c;
    }
    engine::Sprite* getMainSprite() const { return mainSprite.get(); }
    cc::Spine* getAnimation() const { return animation.get(); }
    engine::Node* getPropertyNode() const { return propertyNode.get(); }
    engine::Sprite* getMaskSprite() const { return maskSprite.get(); }

    // Shows the frame in mainSprite, made on first use; a null frame leaves it without a picture.
    void setSpriteFrame(engine::SheetFrame* frame);

    // The overlay name of a property index and value: "<index>_<value>".
    static std::string propertyName(int index, int value);
    // Adds the overlay to propertyNode under propertyName(index, value) at depth z.
    void addPropertySprite(engine::Node* overlay, int index, int value, int z);
    void addPropertySprite(engine::Node* overlay, const std::string& name, int z);
    // Plays the property's removal effect (stone, water, chain and ice have one), then removes the
    // overlay named propertyName(index, value) with cleanup.
    void removePropertySprite(int index, int value);

    // The ball is fired at the aim angle in degrees (270 is straight up).
    virtual void shoot(float angle);
    // A new bubble of the same type, row and column carrying a copy of every named overlay (depth 0);
    // null when the type has no bubble.
    virtual Bubble* clone();
    // The node that falls in the bubble's place, out of its parent: the bubble itself, its actions
    // stopped and its tag cleared, when it shows exactly what its clone would show (showsAsItsClone);
    // otherwise its clone, the bubble then leaving as detach(true) has it. Null when neither exists.
    engine::Ptr<Bubble> detachForFall();
    // A plain bubble or rock as made: the kind's own class and picture, no overlay, mask or effect,
    // nothing moved, turned, scaled, tinted, hidden or running on its parts.
    bool showsAsItsClone() const;
    virtual void setTypeId(int id);
    virtual void die();
    // Hands the bubble to BubbleUtils::put and leaves the parent; nothing without a parent.
    void detach(bool cleanup = true) override;

    void showMask();
    void hideMask();
    // Hides mainSprite, propertyNode, maskSprite and animation, each when present.
    void hideAll();
    // Removes every overlay and stops the bubble's actions.
    void reset();

protected:
    // What a death hides, by child.
    enum Hide : unsigned {
        kHideMain = 1u << 0,
        kHideAnimation = 1u << 1,
        kHideProperties = 1u << 2,
        kHideMask = 1u << 3,
        kHideNothing = 0,
        kHideEverything = kHideMain | kHideAnimation | kHideProperties | kHideMask,
    };
    void hide(unsigned what);

    // The skeletal looks: `animation` made from the file, looping the clip, at depth 0. Nothing when
    // the skeleton cannot be loaded.
    void setLooks(const std::string& file, const std::string& clip);
    // Plays the clip once on `animation`, then loops `then`.
    void playThenLoop(const std::string& clip, const std::string& then);

    // Animation pattern: a new skeleton of the file plays the clip once at depth 10; the bubble goes
    // (Bubble::die) when it completes. Without the skeleton the bubble stays, hidden, tagged -1.
    void dieByAnimation(const std::string& file, const std::string& clip);
    // Particle pattern: the group at depth 10; the bubble goes when the group's last particle has
    // ended, or at once when there is no such group.
    void dieByParticles(const std::string& group);
    // A group added at (0, 0) that ends by itself; null when there is none.
    cc::ParticleGroup* addEffect(const std::string& group, int z);
    static void playSound(const std::string& path);

    int row = -1;
    int col = -1;
    int typeId = 0;
    engine::Ptr<engine::Sprite> mainSprite;
    engine::Ptr<cc::Spine> animation;
    engine::Ptr<engine::Node> propertyNode;
    engine::Ptr<engine::Sprite> maskSprite;
};
