/*
 * A node that remembers its property index and value and owns at most one sprite, so that it can
 * be rebuilt from those two numbers.
 */
#include "gameplay/bubble/Cover.h"

#include <new>

#include "gameplay/bubble/BubbleUtils.h"

Cover* Cover::create(int index, int value) {
    Cover* cover = new (std::nothrow) Cover();
    if (!cover) return nullptr;
    cover->index = index;
    cover->value = value;
    // The caller gets no reference of its own: a cover that is not added to a parent or held is
    // released later.
    cover->autorelease();
    return cover;
}

bool Cover::init(int i, int v) {
    index = i;
    value = v;
    return true;
}

void Cover::setSprite(engine::Sprite* newSprite) {
    // Without this test, setting the same sprite again would first detach it with cleanup.
    if (newSprite == sprite.get()) return;
    if (sprite) sprite->detach(true);
    sprite = newSprite;
    if (newSprite) add(newSprite);
}

Cover* Cover::clone() const {
    return BubbleUtils::createProperty(index, value);
}
