// SingleColorBubble (15): the picture "bubbles/color_000.png" until it is told a colour: change()
// shows "bubbles/color_001.png" to "bubbles/color_006.png" for colours 1 to 6 (the shooter's loaded
// ball), the blank picture for anything else. It dies as a rainbow bubble does.
#pragma once

#include <string>

#include "gameplay/bubble/Bubble.h"

class SingleColorBubble : public Bubble {
public:
    static SingleColorBubble* create(int type, int row, int col);
    using Bubble::init;
    void die() override;

    // Stores the colour and shows its picture.
    void change(int colour);
    int getColor() const { return color; }

    // "bubbles/color_00<c>.png" for 1 to 6, "bubbles/color_000.png" otherwise.
    static std::string frameName(int colour);

private:
    int color = 0;
};
