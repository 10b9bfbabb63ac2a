/*
 * Checks what bubbles have in common as nodes: naming, removing and copying overlays, cloning,
 * handing a node over for a fall, hiding and resetting parts, and leaving the stage. Overlays are
 * found by a name made of index and value, which adding, removing and cloning all rely on. A death
 * clears the tag at once but queues the removal, so the tests step a frame before they expect the
 * bubble to be gone. Lifetimes are watched through weak tokens, since a raw pointer says nothing
 * about whether its bubble still exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "BubbleFixture.h"
#include "engine/core/actions/act.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/FlipCover.h"
#include "gameplay/bubble/NormalBubble.h"

namespace bubbletest {
namespace {

class BubbleNode : public BubbleTest {};

// One overload builds the name from index and value, so 8 and 3 give "8_3"; the other takes a name
// as it is. A null overlay is skipped, which lets callers pass on the result of createProperty()
// unchecked.
TEST_F(BubbleNode, OverlaysAreNamedByIndexAndValue) {
    Bubble* bubble = BubbleUtils::createBubble(2, 0, 0);
    bubble->addPropertySprite(BubbleUtils::createProperty(8, 3), 8, 3, 0);
    bubble->addPropertySprite(BubbleUtils::createProperty(9, 1), "custom", 2);
    bubble->addPropertySprite(nullptr, 4, 1, 0);  // nothing to add
    engine::Node* overlays = bubble->getPropertyNode();
    ASSERT_EQ(overlays->childCount(), 2u);
    ASSERT_NE(overlays->childByName("8_3"), nullptr);
    EXPECT_EQ(overlays->childByName("custom")->z(), 2);
    EXPECT_EQ(Bubble::propertyName(11, 2), "11_2");
}

// Each row adds two overlays of the same index with neighbouring values and removes the first. The
// second one shows that removal goes by the full name and not by the index alone.
TEST_F(BubbleNode, RemovingAnOverlayPlaysItsEffect) {
    struct Case {
        int index, value;
        const char* group;  // null: none
        const char* sound;  // null: none
    };
    const Case cases[] = {
        {3, 2, "dead_stone", nullptr},
        {4, 1, "water_dead", "sounds/water_dead.mp3"},
        {7, 1, "dead_chain1", "sounds/ball_chain_dead.mp3"},
        {9, 1, "dead_ice", "sounds/dead_ice.mp3"},
        {1, 3, nullptr, nullptr},
        {8, 2, nullptr, nullptr},
        {2, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // Bubbles of earlier rows stay on stage, but their requests and sounds must not count for
        // this one.
        effects.requested.clear();
        engine::Audio::clearLog();
        Bubble* bubble = place(BubbleUtils::createBubble(1, 0, 0));
        bubble->addPropertySprite(BubbleUtils::createProperty(c.index, c.value), c.index, c.value, 0);
        bubble->addPropertySprite(BubbleUtils::createProperty(c.index, c.value + 1), c.index, c.value + 1, 0);
        bubble->removePropertySprite(c.index, c.value);
        // Only the overlay of that value goes.
        EXPECT_EQ(bubble->getPropertyNode()->childByName(Bubble::propertyName(c.index, c.value)), nullptr);
        EXPECT_NE(bubble->getPropertyNode()->childByName(Bubble::propertyName(c.index, c.value + 1)),
                  nullptr);
        if (c.group) {
            EXPECT_EQ(effects.requested, std::vector<std::string>{c.group});
            auto* effect = bubble->childByName<cc::ParticleGroup>(c.group);
            ASSERT_NE(effect, nullptr);
            // Overlay effects are drawn at depth 2, while the death effects of a bubble use depth
            // 10.
            EXPECT_EQ(effect->z(), 2);
            EXPECT_EQ(effect->position(), engine::Vec2(0, 0));
        } else {
            EXPECT_TRUE(effects.requested.empty());
        }
        EXPECT_EQ(sounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
    // The effect ends by itself and leaves; the bubble stays.
    frames().advance(kEffectLife + 0.1);
    // Effects hang on their bubbles, which are children of the stage, so the search goes two
    // levels down.
    for (engine::Node* child : stage()->children())
        for (engine::Node* part : child->children())
            EXPECT_EQ(dynamic_cast<cc::ParticleGroup*>(part), nullptr);
}

// The sound does not depend on the effect: with no group to play, the ice overlay still goes and
// its sound is still heard. Removing an overlay that is not there does nothing.
TEST_F(BubbleNode, RemovingAMissingOverlayOrWithoutAnEffectIsHarmless) {
    cc::ExtendParticleDataManager::getInstance()->setGroupBuilder({});
    Bubble* bubble = place(BubbleUtils::createBubble(1, 0, 0));
    bubble->addPropertySprite(BubbleUtils::createProperty(9, 1), 9, 1, 0);
    bubble->removePropertySprite(3, 1);  // never added
    bubble->removePropertySprite(9, 1);  // no effect group to play
    EXPECT_EQ(bubble->getPropertyNode()->childCount(), 0u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/dead_ice.mp3"});
}

// clone() makes a new bubble of the same type, row and column and gives it new covers for the
// overlays whose names it can read.
TEST_F(BubbleNode, ACloneCopiesTheNamedOverlaysAtDepthZero) {
    TileData tile(13, 0);
    tile[0] = 3;
    tile[1] = 5;   // second colour 5
    tile[6] = 1;   // fly-ball, depth 1
    tile[11] = 2;  // closed gate
    Bubble* bubble = BubbleUtils::createBubble(tile, 4, 6);
    bubble->addPropertySprite(engine::Node::create(), 12, 1, 0);       // not a cover: not copied
    bubble->addPropertySprite(Cover::create(2, 1), std::string(), 0);  // unnamed: not copied
    Bubble* copy = bubble->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bubble);
    EXPECT_EQ(typeid(*copy), typeid(NormalBubble));
    EXPECT_EQ(copy->getTypeId(), 3);
    EXPECT_EQ(copy->getRow(), 4);
    EXPECT_EQ(copy->getCol(), 6);
    engine::Node* overlays = copy->getPropertyNode();
    // The original holds five overlays: three from the tile and the two added above. The plain
    // node and the unnamed cover are left out of the copy.
    ASSERT_EQ(overlays->childCount(), 3u);
    for (const char* name : {"1_5", "6_1", "11_2"}) {
        SCOPED_TRACE(name);
        auto* cover = overlays->childByName<Cover>(name);
        ASSERT_NE(cover, nullptr);
        // The depth is not carried over: the fly-ball overlay sits at 1 in the original and at 0
        // in the copy.
        EXPECT_EQ(cover->z(), 0);
        // The copy has covers of its own; a node can have just one parent, so sharing them would
        // not work.
        EXPECT_NE(cover, bubble->getPropertyNode()->childByName(name));
    }
    EXPECT_EQ(overlays->childByName<Cover>("1_5")->getValue(), 5);
    EXPECT_NE(overlays->childByName<FlipCover>("11_2"), nullptr);
    // A bubble whose type has no class has no copy.
    Bubble* odd = Bubble::create(8, 0, 0);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->clone(), nullptr);
}

// setTypeId() stores 4 but leaves the blue picture in place. The copy is built from the stored id
// and therefore comes out yellow.
TEST_F(BubbleNode, ACloneFollowsTheStoredType) {
    Bubble* bubble = BubbleUtils::createBubble(1, 0, 0);
    bubble->setTypeId(4);
    Bubble* copy = bubble->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTypeId(), 4);
    EXPECT_TRUE(copy->getMainSprite()->isFrameDisplayed(frame("bubbles/yellow.png")));
}

// What a node shows, as a line per node in visit order: class, type, visibility, opacity, depth,
// name and, for sprites, the frame on show.
std::string looks(engine::Node* node, int depth = 0) {
    // Two spaces per level, so that nodes at different depths give different text even when they
    // are otherwise alike.
    std::string out(static_cast<size_t>(depth) * 2, ' ');
    out += typeid(*node).name();
    if (auto* bubble = dynamic_cast<Bubble*>(node)) out += " type " + std::to_string(bubble->getTypeId());
    out += node->isVisible() ? " shown" : " hidden";
    out += " opacity " + std::to_string(node->opacity()) + " z " + std::to_string(node->z()) + " '" +
           node->name() + "'";
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        // A short list is enough: it holds the pictures used by the cases below, and a sprite with
        // another frame simply adds no name.
        for (const char* name :
             {"bubbles/blue.png", "bubbles/yellow.png", "bubbles/rock.png", Bubble::kMaskFrame}) {
            if (sprite->isFrameDisplayed(engine::SheetFrameStore::current().get(name)))
                out += std::string(" ") + name;
        }
    }
    out += "\n";
    // Children follow in their own order, so two trees with the same nodes in a different order do
    // not compare equal.
    for (engine::Node* child : node->children())
        out += looks(child, depth + 1);
    return out;
}

// detachForFall() may give back the bubble itself instead of a copy, which spares making a new
// node, but what falls must look exactly like a clone. Each case compares the text of looks() for
// both and states which of the two objects is expected.
TEST_F(BubbleNode, TheNodeHandedOverForAFallShowsWhatItsCloneShows) {
    struct Case {
        const char* label;
        std::function<Bubble*()> make;
        bool itself;  // the bubble itself falls, else a clone
    };
    const Case cases[] = {
        {"plain", [] { return BubbleUtils::createBubble(1, 2, 3); }, true},
        {"rock", [] { return BubbleUtils::createBubble(9, 2, 3); }, true},
        {"wobbling",
         [] {
             Bubble* b = BubbleUtils::createBubble(1, 2, 3);
             // A running action does not prevent reuse, but it has to be stopped: the action count
             // is checked to be 0 after the hand-over.
             b->run(engine::act::moveBy(0.15, {6, 6}));
             return b;
         },
         true},
        {"dyed",
         [] {
             Bubble* b = BubbleUtils::createBubble(1, 2, 3);
             // Type and frame are changed together here. The clone is built from id 4, so the
             // picture has to be yellow as well for the bubble to match it.
             b->setTypeId(4);
             b->setSpriteFrame(BubbleUtils::createColorSpriteFrame(4));
             return b;
         },
         true},
        {"mask shown",
         [] {
             Bubble* b = BubbleUtils::createBubble(1, 2, 3);
             b->showMask();
             return b;
         },
         false},
        {"with an overlay",
         [] {
             Bubble* b = BubbleUtils::createBubble(1, 2, 3);
             b->addPropertySprite(BubbleUtils::createProperty(9, 1), 9, 1, 0);
             return b;
         },
         false},
        {"faded",
         [] {
             Bubble* b = BubbleUtils::createBubble(1, 2, 3);
             b->setOpacity(100);
             return b;
         },
         false},
        {"another kind", [] { return BubbleUtils::createBubble(202, 2, 3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Node* board = engine::Node::create();
        stage()->add(board);
        Bubble* bubble = c.make();
        // The tag encodes the cell as 40000 + row * 11 + column, here 40025 for row 2 and column
        // 3.
        board->add(bubble, 0, 40000 + 2 * 11 + 3);
        // Recorded first, because detachForFall() takes the bubble off the board and may change or
        // release it.
        const std::string expected = looks(bubble->clone());
        // The result has no parent, so an owning pointer keeps it alive until the stage takes it.
        const engine::Ptr<Bubble> falling = bubble->detachForFall();
        ASSERT_NE(falling, nullptr);
        EXPECT_EQ(falling.get() == bubble, c.itself);
        EXPECT_EQ(falling->parent(), nullptr);
        // The board must be empty in both cases: when a clone falls, the original is taken off
        // too.
        EXPECT_EQ(board->childCount(), 0u);
        EXPECT_EQ(falling->tag(), engine::Node::kNoTag);
        EXPECT_EQ(falling->runningActionCount(), 0u);
        EXPECT_EQ(looks(falling.get()), expected);
        // The handed-over node has to work on a stage for a frame; after that the stage is emptied
        // for the next case.
        stage()->add(falling.get());
        frames().step();
        stage()->removeChildren();
    }
}

// The cloud has no main sprite and the bomb no animation, so hideAll() is tried with either part
// missing.
TEST_F(BubbleNode, MaskHideAllAndReset) {
    Bubble* cloud = place(BubbleUtils::createBubble(13, 0, 0));
    Bubble* bomb = place(BubbleUtils::createBubble(200, 0, 1));
    bomb->addPropertySprite(BubbleUtils::createProperty(9, 1), 9, 1, 0);
    bomb->showMask();
    EXPECT_TRUE(bomb->getMaskSprite()->isVisible());
    bomb->hideMask();
    EXPECT_FALSE(bomb->getMaskSprite()->isVisible());
    bomb->showMask();
    bomb->hideAll();
    EXPECT_FALSE(bomb->getMainSprite()->isVisible());
    EXPECT_FALSE(bomb->getPropertyNode()->isVisible());
    EXPECT_FALSE(bomb->getMaskSprite()->isVisible());
    cloud->hideAll();  // no mainSprite: the rest still hides
    EXPECT_FALSE(cloud->getAnimation()->isVisible());
    EXPECT_FALSE(cloud->getPropertyNode()->isVisible());

    bomb->run(engine::act::delay(5));
    // reset() drops the overlays and stops the running actions, here a 5 s delay that would
    // otherwise still be pending.
    bomb->reset();
    EXPECT_EQ(bomb->getPropertyNode()->childCount(), 0u);
    EXPECT_EQ(bomb->runningActionCount(), 0u);
}

TEST_F(BubbleNode, DieTagsAtOnceAndLeavesAtTheNextQueueRun) {
    Bubble* bubble = place(BubbleUtils::createBubble(9, 1, 2));
    // Follows the cell formula: 40000 + 1 * 11 + 2 for row 1 and column 2.
    bubble->setTag(40013);
    bubble->die();
    EXPECT_EQ(bubble->tag(), -1);
    EXPECT_EQ(stage()->childByTag(40013), nullptr);
    EXPECT_EQ(bubble->getTypeId(), 9);  // still answers until it is gone
    // Between die() and the next queue run the bubble remains a child of the stage, although
    // lookups by tag already miss it.
    EXPECT_EQ(bubble->parent(), stage());
    frames().step();
    EXPECT_EQ(stage()->childCount(), 0u);
}

// Detaching is allowed at any time: without a parent it changes nothing, and the bubble can still
// be placed and detached afterwards.
TEST_F(BubbleNode, LeavingItsParentWithoutOneDoesNothing) {
    Bubble* bubble = BubbleUtils::createBubble(1, 0, 0);
    bubble->detach(true);  // no parent
    place(bubble);
    bubble->detach(true);
    EXPECT_EQ(bubble->parent(), nullptr);
    EXPECT_EQ(stage()->childCount(), 0u);
}

TEST_F(BubbleNode, AQueuedRemovalOutlivesTheParent) {
    // The parent is cleaned up and destroyed before the queue runs; the queued task still holds the
    // bubble, finds it without a parent and lets it go (the harness checks that nothing leaks).
    std::weak_ptr<void> bubbleAlive;
    std::weak_ptr<void> parentAlive;
    {
        // The scope drops the references of the release pool at its closing brace, so that the
        // layer is destroyed there and not at the end of a frame.
        engine::ReleasePool::Scope scope;
        engine::Node* layer = engine::Node::create();
        stage()->add(layer);
        Bubble* bubble = BubbleUtils::createBubble(1, 0, 0);
        layer->add(bubble);
        bubbleAlive = bubble->aliveToken();
        parentAlive = layer->aliveToken();
        bubble->die();
        layer->detach(true);
    }
    EXPECT_TRUE(parentAlive.expired());
    // The layer is gone and the pool has let go, so the queued task is what keeps the bubble alive
    // until the step below.
    EXPECT_FALSE(bubbleAlive.expired());
    frames().step();
    EXPECT_TRUE(bubbleAlive.expired());
}

// A second die() before the queue runs has to be harmless. The other node stands by to show that
// the removal takes the bubble alone and leaves its neighbour on stage.
TEST_F(BubbleNode, ARemovalQueuedTwiceRemovesOnce) {
    Bubble* bubble = place(BubbleUtils::createBubble(1, 0, 0));
    engine::Node* other = engine::Node::create();
    stage()->add(other);
    bubble->die();
    bubble->die();
    frames().step();
    EXPECT_EQ(stage()->childCount(), 1u);
    EXPECT_EQ(stage()->children().front(), other);
}

}  // namespace
}  // namespace bubbletest
