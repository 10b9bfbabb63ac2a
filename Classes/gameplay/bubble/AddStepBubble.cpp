/*
 * Swaps a skeleton's looping clip by type id: 40 picks one pair of clips, and every other id falls
 * to the second pair unchecked.
 */
#include "gameplay/bubble/AddStepBubble.h"

AddStepBubble* AddStepBubble::create(int type, int row, int col) {
    return engine::create<AddStepBubble>(type, row, col);
}

bool AddStepBubble::init(int type, int row, int col) {
    if (!Bubble::init(type, row, col)) return false;
    setLooks("zhengfuqiu", standClip(type));
    return true;
}

void AddStepBubble::die() {
    setTag(-1);
    hideAll();
    Bubble::die();
}

// The new clip shows once, then the loop takes over.
void AddStepBubble::setTypeId(int id) {
    Bubble::setTypeId(id);
    playThenLoop(showClip(id), standClip(id));
}

const char* AddStepBubble::standClip(int type) {
    return type == 40 ? "stand_zheng" : "stand_fu";
}

const char* AddStepBubble::showClip(int type) {
    return type == 40 ? "show_zheng" : "show_fu";
}
