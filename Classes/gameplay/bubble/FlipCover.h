// FlipCover: the flip gate overlay (property 11): the skeleton "gateball" standing open (value 1) or
// closed (any other value); filp() plays the change and stands in the new state.
#pragma once

#include <string>

#include "gameplay/bubble/Cover.h"

class FlipCover : public Cover {
public:
    static constexpr const char* kSkeleton = "gateball";

    static FlipCover* create(int index, int value);
    using Cover::init;
    // Always succeeds; without the skeleton the cover shows nothing.
    virtual bool init(int index, int value);

    // Plays "<state>_show" once, then loops "<state>_stand", with "open" for state 1 and "close" else.
    void filp(int state);

    // "open" for 1, "close" otherwise.
    static const char* stateName(int state);
    // "<state name>_<kind>": clipName("stand", 1) is "open_stand".
    static std::string clipName(const char* kind, int state);
};
