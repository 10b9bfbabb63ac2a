/*
 * Holds two LevelLoad objects and forwards each query to the one that set() picks for the level
 * type, answering null or 0 when it picks none.
 */
#include "gameplay/level/LevelManager.h"

#include "player/ChallengeSystem.h"

LevelManager::LevelManager() {
    // A callback rather than a number, so the count is taken when asked for and follows later
    // loads.
    ChallengeSystem::_challengeLevelCount = [] {
        return LevelManager::getInstance()->getLevelCount(LEVEL_TYPE_CHALLENGE);
    };
}

void LevelManager::load(const std::string& normalPath, const std::string& challengePath) {
    if (!normalPath.empty()) {
        // The whole string is compared, so a folder in front of the name also sets the flag.
        hardStage_ = normalPath != "normal_stage.bin";
        normal_.load(normalPath);
    }
    if (!challengePath.empty()) challenge_.load(challengePath);
}

LevelLoad* LevelManager::set(int levelType) {
    // The cast is sound because this overload runs on a non-const manager, whose members are not
    // const either.
    return const_cast<LevelLoad*>(static_cast<const LevelManager*>(this)->set(levelType));
}

const LevelLoad* LevelManager::set(int levelType) const {
    switch (levelType) {
        case LEVEL_TYPE_NORMAL:
            return &normal_;
        case LEVEL_TYPE_CHALLENGE:
            return &challenge_;
        default:
            return nullptr;
    }
}

const LevelMeta* LevelManager::getLevelMeta(int level, int levelType) {
    LevelLoad* levels = set(levelType);
    return levels ? levels->getLevelMeta(level) : nullptr;
}

int LevelManager::getLevelDiff(int level, int levelType) const {
    const LevelLoad* levels = set(levelType);
    return levels ? levels->getLevelDiff(level) : 0;
}

int LevelManager::getLevelDiffStars(int level, int levelType) const {
    const LevelLoad* levels = set(levelType);
    return levels ? levels->getLevelDiffStars(level) : 0;
}

int LevelManager::getLevelCount(int levelType) const {
    const LevelLoad* levels = set(levelType);
    return levels ? levels->getLevelCount() : 0;
}
