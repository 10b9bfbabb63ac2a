// LevelManager: the catalogue of levels. It owns the normal set ("normal_stage.bin", or the harder
// "hard_stage.bin") and the daily-challenge set ("chanllenge_stage.bin"); callers name a set by
// LevelType and a level by its 1-based number.
#pragma once

#include <string>

#include "gameplay/level/LevelLoad.h"
#include "orvCore/component/base/SingletonT.h"

// The level sets; callers may pass the plain numbers. Any other value names no set.
enum LevelType : int {
    LEVEL_TYPE_NORMAL = 0,
    LEVEL_TYPE_CHALLENGE = 1,
};

class LevelManager : public cc::SingletonT<LevelManager> {
    friend class cc::SingletonT<LevelManager>;

public:
    // An empty path leaves its set (and, for the normal path, the hard-set flag) as it was.
    void load(const std::string& normalPath, const std::string& challengePath);

    // Null, or 0, for a set type other than 0 and 1 or a level the set lacks.
    const LevelMeta* getLevelMeta(int level, int levelType);
    int getLevelDiff(int level, int levelType) const;
    int getLevelDiffStars(int level, int levelType) const;
    int getLevelCount(int levelType) const;

    // True when the normal set came from a file other than "normal_stage.bin".
    bool isHardStage() const { return hardStage_; }

private:
    // Makes the daily-challenge calendar (ChallengeSystem) count this catalogue's challenge levels.
    LevelManager();
    LevelLoad* set(int levelType);
    const LevelLoad* set(int levelType) const;

    LevelLoad normal_;
    LevelLoad challenge_;
    bool hardStage_ = false;
};
