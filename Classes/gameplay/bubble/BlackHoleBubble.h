// BlackHoleBubble (12): the picture "bubbles/blackhole.png", which turns a full circle every 5
// seconds while the bubble is on stage. It dies plainly.
#pragma once

#include "gameplay/bubble/Bubble.h"

class BlackHoleBubble : public Bubble {
public:
    static constexpr int kSpinTag = 1200;
    static constexpr float kSpinSeconds = 5.0f;

    static BlackHoleBubble* create(int type, int row, int col);
    void onStageEnter() override;
};
