// Cover: the overlay that shows one cell property on a bubble (second colour, slime, stone, water,
// fly-ball, chain, count-down, ice, laser); FireCover and FlipCover show theirs as skeletal
// animations. A bubble keeps its covers in its property container under "<index>_<value>".
//
// A plain cover is made by BubbleUtils::createProperty: Cover::create(index, value), then a sprite
// of the property's frame through setSprite. The cover holds at most one sprite.
#pragma once

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/effect/Spine.h"

class Cover : public engine::Node {
public:
    // Allocates the cover with its index and value; no node initialisation runs (none is needed).
    static Cover* create(int index, int value);
    using engine::Node::init;
    bool init(int index, int value);

    int getIndex() const { return index; }
    int getValue() const { return value; }
    engine::Sprite* getSprite() const { return sprite.get(); }
    cc::Spine* getAnimation() const { return animation.get(); }

    // Replaces the cover's sprite (the previous one leaves the cover); null only removes it.
    void setSprite(engine::Sprite* newSprite);
    // A fresh cover of the same kind, index and value (BubbleUtils::createProperty).
    Cover* clone() const;

protected:
    engine::Ptr<engine::Sprite> sprite;
    engine::Ptr<cc::Spine> animation;
    int index = 0;
    int value = 0;
};
