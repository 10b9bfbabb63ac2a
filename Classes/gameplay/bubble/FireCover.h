// FireCover: the fire overlay (property 5): the skeleton "fire_energy" looping "stand", started at a
// random point of the clip so that neighbouring fires do not flicker in step.
#pragma once

#include "gameplay/bubble/Cover.h"

class FireCover : public Cover {
public:
    static constexpr const char* kSkeleton = "fire_energy";
    static constexpr const char* kClip = "stand";

    static FireCover* create(int index, int value);
    using Cover::init;
    // Always succeeds; without the skeleton the cover shows nothing.
    virtual bool init(int index, int value);
};
