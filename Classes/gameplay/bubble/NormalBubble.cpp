/*
 * Turns a cause of death into a particle group; all three effects meet in dieWithGroup, which
 * hides the bubble and lets the group end it.
 */
#include "gameplay/bubble/NormalBubble.h"

NormalBubble* NormalBubble::create(int type, int row, int col) {
    return engine::create<NormalBubble>(type, row, col);
}

void NormalBubble::dieBy(int cause) {
    setTag(-1);
    switch (cause) {
        case 0:
            dieByMatching();
            break;
        case 1:
            dieByFireBall();
            break;
        case 2:
            dieByLava();
            break;
        default:
            die();
            break;
    }
}

void NormalBubble::dieByMatching() {
    dieWithGroup(matchingEffect(typeId));
}

void NormalBubble::dieByFireBall() {
    dieWithGroup("dead_fireball");
}

void NormalBubble::dieByLava() {
    dieWithGroup("dead_lave");
}

const char* NormalBubble::matchingEffect(int type) {
    static constexpr const char* kGroups[] = {"dead_blue",   "dead_pruple", "dead_skyblue",
                                              "dead_yellow", "dead_green",  "dead_red"};
    // Type 2 reads kGroups[1]; grey, type 7, gets null and so dies without particles.
    return type >= 1 && type <= 6 ? kGroups[type - 1] : nullptr;
}

void NormalBubble::dieWithGroup(const char* group) {
    // Repeated here because the dieBy... methods can be called directly, without dieBy having
    // cleared the tag.
    setTag(-1);
    hide(kHideMain | kHideProperties | kHideMask);
    // The null test must stay: dieByParticles takes a std::string, which cannot be built from a
    // null pointer.
    if (group)
        dieByParticles(group);
    else
        die();
}
