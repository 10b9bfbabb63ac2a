/*
 * A bubble whose picture can be switched between colours while its type id stays the same.
 */
#include "gameplay/bubble/SingleColorBubble.h"

#include "engine/media/sheet_frame.h"

SingleColorBubble* SingleColorBubble::create(int type, int row, int col) {
    return engine::create<SingleColorBubble>(type, row, col);
}

void SingleColorBubble::die() {
    setTag(-1);
    hide(kHideMain | kHideAnimation);
    playSound("sounds/colorball.mp3");
    dieByAnimation("ball_effect", "ranseqiu_boom");
    addEffect("ranseqiu_boom", kDeathEffectZ);
}

void SingleColorBubble::change(int colour) {
    // The number is stored as given; only the picture falls back for values outside 1 to 6.
    color = colour;
    setSpriteFrame(engine::SheetFrameStore::current().get(frameName(colour)));
}

std::string SingleColorBubble::frameName(int colour) {
    // Colour 4 gives "bubbles/color_004.png", while 9 gives "bubbles/color_000.png", the picture
    // the bubble starts with.
    const int shown = colour >= 1 && colour <= 6 ? colour : 0;
    return "bubbles/color_00" + std::to_string(shown) + ".png";
}
