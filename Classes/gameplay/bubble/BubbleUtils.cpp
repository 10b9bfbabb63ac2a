/*
 * Maps numeric type ids and tile bytes to bubble nodes through fixed tables. Byte 0 of a tile
 * picks the class in _createBubble, which also sets the still picture of the types that have one.
 * Each later non-zero byte goes through createProperty and becomes an overlay named by its index
 * and value. Pictures are found by name at the moment of the call, so the sheets must be loaded
 * before a bubble is made. No state is kept between calls.
 */
#include "gameplay/bubble/BubbleUtils.h"

#include <string>

#include "engine/nodes/sprite.h"
#include "gameplay/bubble/AddStepBubble.h"
#include "gameplay/bubble/BlackHoleBubble.h"
#include "gameplay/bubble/BombBubble.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/CloudBubble.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/FireBallBubble.h"
#include "gameplay/bubble/FireCover.h"
#include "gameplay/bubble/FlipCover.h"
#include "gameplay/bubble/InkpotBubble.h"
#include "gameplay/bubble/LavaBubble.h"
#include "gameplay/bubble/LightingBubble.h"
#include "gameplay/bubble/NormalBubble.h"
#include "gameplay/bubble/RainbowBubble.h"
#include "gameplay/bubble/SingleColorBubble.h"
#include "gameplay/bubble/SmilebombBubble.h"

namespace {

// A null or empty name yields null without asking the store, so the "" that the name tables return
// for "no picture" can be passed straight in.
engine::SheetFrame* frameNamed(const char* name) {
    return name && *name ? engine::SheetFrameStore::current().get(name) : nullptr;
}

// prefix + decimal value + suffix, as "%d" patterns give it.
std::string numbered(const char* prefix, int value, const char* suffix) {
    // No zero padding is added: numbered("bubbles/00", 3, ".png") gives "bubbles/003.png", but
    // value 12 would give "bubbles/0012.png".
    return prefix + std::to_string(value) + suffix;
}

}  // namespace

Bubble* BubbleUtils::createBubble(int type, int row, int col) {
    return _createBubble(type, row, col);
}

// Ids in a range share a class but keep their own number: 28 gives a SmilebombBubble created with
// type 28. Type 9 uses the base Bubble directly. A new type needs a branch here and, if it has a
// still picture, a case in bubbleFrameName.
Bubble* BubbleUtils::_createBubble(int type, int row, int col) {
    Bubble* bubble = nullptr;
    if (type >= 1 && type <= 7) {
        bubble = NormalBubble::create(type, row, col);
    } else if (type == 9) {
        bubble = Bubble::create(type, row, col);
    } else if (type == 12) {
        bubble = BlackHoleBubble::create(type, row, col);
    } else if (type == 13) {
        bubble = CloudBubble::create(type, row, col);
    } else if (type == 14) {
        bubble = LavaBubble::create(type, row, col);
    } else if (type == 15) {
        bubble = SingleColorBubble::create(type, row, col);
    } else if (type == 16) {
        bubble = RainbowBubble::create(type, row, col);
    } else if (type >= 26 && type <= 30) {
        bubble = SmilebombBubble::create(type, row, col);
    } else if (type >= 32 && type <= 38) {
        bubble = InkpotBubble::create(type, row, col);
    } else if (type >= 39 && type <= 41) {
        bubble = AddStepBubble::create(type, row, col);
    } else if (type == 200) {
        bubble = BombBubble::create(type, row, col);
    } else if (type == 201) {
        bubble = FireBallBubble::create(type, row, col);
    } else if (type == 202) {
        bubble = LightingBubble::create(type, row, col);
    }
    // Covers both an id that matched no branch and a create() that returned null.
    if (!bubble) return nullptr;
    // bubbleFrameName returns "" rather than null, so reading its first character is valid. Types
    // without a frame, such as 13, 14 and 16, skip this and rely on the skeleton started in their
    // init.
    if (const char* frame = bubbleFrameName(type); *frame) bubble->setSpriteFrame(frameNamed(frame));
    return bubble;
}

// For bytes 3, 0, 0, 2 the result is a sky-blue bubble with one overlay, index 3 at value 2, which
// shows "bubbles/stone2.png" and is named "3_2".
Bubble* BubbleUtils::createBubble(const TileData& tile, int row, int col) {
    if (tile.empty()) return nullptr;
    Bubble* bubble = createBubble(tile[0], row, col);
    if (!bubble) return nullptr;
    // The byte position is the property index, so the order of the bytes matters. Shorter tiles
    // simply have fewer properties, and bytes after position 12 are ignored.
    for (size_t i = 1; i < tile.size() && i <= 12; ++i) {
        const int value = tile[i];
        if (value == 0) continue;
        const int index = static_cast<int>(i);
        // An index without an overlay, such as 12, returns null and is skipped; the bubble is
        // still returned with its other overlays.
        if (Cover* overlay = createProperty(index, value))
            bubble->addPropertySprite(overlay, index, value, index == toInt(Property::FlyBall) ? 1 : 0);
    }
    return bubble;
}

// Fire and flip are tested first because propertyFrameName has no picture for them and would send
// them to the null return below. Cover::clone also comes through here, so a copy gets the right
// class.
Cover* BubbleUtils::createProperty(int index, int value) {
    if (index == toInt(Property::Fire)) return FireCover::create(index, value);
    if (index == toInt(Property::Flip)) return FlipCover::create(index, value);
    const std::string frame = propertyFrameName(index, value);
    if (frame.empty()) return nullptr;
    Cover* cover = Cover::create(index, value);
    if (!cover) return nullptr;
    // A sprite without a picture when the frame is missing, so the overlay can still be found by name.
    engine::Sprite* sprite = engine::Sprite::create();
    // The frame is set by name on an existing sprite, so an unknown name affects only the picture
    // and not whether the cover exists.
    if (sprite) sprite->setFrame(frame);
    cover->setSprite(sprite);
    return cover;
}

engine::SheetFrame* BubbleUtils::createColorSpriteFrame(int colour) {
    // The range check keeps out types that have a picture but are not one of the six colours: 7
    // would otherwise give the grey frame.
    return colour >= 1 && colour <= 6 ? frameNamed(bubbleFrameName(colour)) : nullptr;
}

engine::SheetFrame* BubbleUtils::createAimDot(int colour) {
    return frameNamed(aimDotFrameName(colour));
}

// These strings are lookup keys into the sheets, so each must match a frame name exactly. Return
// "" for no picture, never null, since _createBubble dereferences the result.
const char* BubbleUtils::bubbleFrameName(int type) {
    switch (type) {
        case 1:
            return "bubbles/blue.png";
        case 2:
            return "bubbles/purple.png";
        case 3:
            return "bubbles/skyblue.png";
        case 4:
            return "bubbles/yellow.png";
        case 5:
            return "bubbles/green.png";
        case 6:
            return "bubbles/red.png";
        case 7:
            return "bubbles/gray.png";
        case 9:
            return "bubbles/rock.png";
        case 12:
            return "bubbles/blackhole.png";
        case 15:
            return "bubbles/color_000.png";
        case 200:
            return "bubbles/bomb.png";
        default:
            return "";
    }
}

const char* BubbleUtils::aimDotFrameName(int colour) {
    static constexpr const char* kDots[] = {"img/blue.png",   "img/pruple.png", "img/skyblue.png",
                                            "img/yellow.png", "img/green.png",  "img/red.png"};
    // Colours start at 1 and the array at 0, so colour 4 reads kDots[3], "img/yellow.png".
    return colour >= 1 && colour <= 6 ? kDots[colour - 1] : "img/default.png";
}

// Indexes 1, 3, 7 and 8 have one picture per value, while 2, 4, 6, 9 and 10 show the same picture
// whatever the value is.
std::string BubbleUtils::propertyFrameName(int index, int value) {
    switch (index) {
        case 1:
            return numbered("bubbles/00", value, ".png");
        case 2:
            return "bubbles/slime.png";
        case 3:
            return numbered("bubbles/stone", value, ".png");
        case 4:
            return "bubbles/water.png";
        case 6:
            return "bubbles/flyball_1.png";
        case 7:
            return numbered("bubbles/chain", value, ".png");
        case 8:
            return numbered("bubbles/countdown_", value, ".png");
        case 9:
            return "bubbles/ice.png";
        case 10:
            return "bubbles/laser.png";
        default:
            return "";
    }
}

void BubbleUtils::initBubblePool() {}

// Keeps no reference, so a bubble handed over by Bubble::detach lives only as long as its other
// holders keep it.
void BubbleUtils::put(Bubble*) {}

Bubble* BubbleUtils::get(int, int, int) {
    return nullptr;
}

std::map<int, std::vector<engine::Ptr<Bubble>>>& BubbleUtils::bubblePool() {
    // Built on the first call and shared by all callers, who receive the map itself and not a
    // copy.
    static std::map<int, std::vector<engine::Ptr<Bubble>>> pool;
    return pool;
}
