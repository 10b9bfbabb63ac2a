// Level sets for tests: n small levels written with the level writer into the test's resource root
// and loaded into the level catalogue.
//
//   orv_test::loadLevels(roots(), 3, 0);        // normal levels 1 to 3, no challenge levels
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gameplay/level/LevelManager.h"
#include "levelwriter/LevelText.h"
#include "testing/temp_roots.h"

namespace orv_test {

// One level: a row of three colours, 20 shots and the star thresholds 100, 200 and 300.
inline const char* kSmallLevel =
    "level\nformat 4\nshots 20\nstars 100 200 300\ngrid\n1 2 3 . . . . . . . .\nend\n";

inline std::string levelFileText(int count, const std::string& level = kSmallLevel) {
    std::string text = "file ORVVER 3\n";
    for (int i = 0; i < count; ++i)
        text += level;
    return text;
}

// Writes "normal_stage.bin" and "chanllenge_stage.bin" (when their counts are above 0) and loads them.
inline void loadLevels(engine::test::TempRoots& roots, int normal, int challenge,
                       const std::string& level = kSmallLevel) {
    std::string normalPath;
    std::string challengePath;
    if (normal > 0) {
        const levelwriter::Result file = levelwriter::writeText(levelFileText(normal, level));
        ASSERT_TRUE(file.ok()) << file.error;
        roots.writeResource("normal_stage.bin", file.bytes);
        normalPath = "normal_stage.bin";
    }
    if (challenge > 0) {
        const levelwriter::Result file = levelwriter::writeText(levelFileText(challenge, level));
        ASSERT_TRUE(file.ok()) << file.error;
        roots.writeResource("chanllenge_stage.bin", file.bytes);
        challengePath = "chanllenge_stage.bin";
    }
    LevelManager::destroyInstance();
    LevelManager::getInstance()->load(normalPath, challengePath);
}

}  // namespace orv_test
