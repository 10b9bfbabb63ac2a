/*
 * Writes one attempt's record as JSON: an array with a single object whose values are integers.
 * Some members copy a field, while others are 0 or 1 flags worked out from the stars, the streak,
 * the revival sum and the win and fail counters. Those counters therefore have to be up to date
 * before the conversion.
 */
#include "app/net/LevelInfo.h"

#include <cstdio>

int LevelInfo::revivals() const {
    return revivalVideo + revivalCoin + revivalIap + revivalDiscount + revivalProps + revivalSecondPrompt;
}

std::string LevelInfo::convertToLevelInfoString() const {
    std::string text = "[{\"level_id\":" + std::to_string(levelId);
    auto add = [&text](const char* key, int value) {
        char member[96];
        // Keys go in unescaped and anything past the buffer is cut, so they must be short plain
        // names. The longest one here, with its punctuation and an 11-character number, needs 41
        // characters.
        std::snprintf(member, sizeof member, ",\"%s\":%d", key, value);
        text += member;
    };
    const int revived = revivals();
    const bool won = winTimes != 0;
    const bool failed = failTimes != 0;

    add("win_times", winTimes);
    add("fail_times", failTimes);
    add("exit_times", exitTimes);
    add("golden_mark", goldenMark);
    add("avg_time", endTime - startTime);
    // At most one of the three flags is 1; a star count outside 1 to 3 leaves them all 0.
    add("star_1", stars == 1 ? 1 : 0);
    add("star_2", stars == 2 ? 1 : 0);
    add("star_3", stars == 3 ? 1 : 0);
    add("first_move_0", firstMove);
    // -1 means there is no value: the attempt was not won, or a revival was used.
    add("avg_moves_revival_0", won && revived == 0 ? movesWithoutRevival : -1);
    add("avg_target_revival_0", targetValue);
    add("revival_video_times", revivalVideo);
    add("revival_coin_times", revivalCoin);
    add("revival_discount_times", revivalDiscount);
    add("revival_iap_times", revivalIap);
    add("revival_secondprompt_times", revivalSecondPrompt);
    add("revival_props_times", revivalProps);
    static const char* const kProps[] = {"props1", "props2", "props3", "props4", "props5"};
    static const char* const kPropsLimited[] = {"props1_limited", "props2_limited", "props3_limited",
                                                "props4_limited", "props5_limited"};
    for (int i = 0; i < 5; ++i)
        add(kProps[i], props[i]);
    for (int i = 0; i < 5; ++i)
        add(kPropsLimited[i], propsLimited[i]);
    static const char* const kStandby[] = {"standby_props1", "standby_props2", "standby_props3"};
    static const char* const kStandbyLimited[] = {"standby_props1_limited", "standby_props2_limited",
                                                  "standby_props3_limited"};
    for (int i = 0; i < 3; ++i)
        add(kStandby[i], standbyProps[i]);
    for (int i = 0; i < 3; ++i)
        add(kStandbyLimited[i], standbyPropsLimited[i]);
    static const char* const kRevivalBands[] = {"0", "1", "2", "more2"};
    for (int band = 0; band < 4; ++band) {
        // Bands 0 to 2 match exactly and the last takes three or more. A win with 4 revivals sets
        // only success_revival_more2 among these four.
        const bool inBand = band < 3 ? revived == band : revived >= 3;
        add(("success_revival_" + std::string(kRevivalBands[band])).c_str(), won && inBand ? 1 : 0);
    }
    for (int band = 0; band < 4; ++band) {
        const bool inBand = band < 3 ? revived == band : revived >= 3;
        add(("fail_revival_" + std::string(kRevivalBands[band])).c_str(), failed && inBand ? 1 : 0);
    }
    // A streak of 0 or above 10 gives ten zeros.
    for (int n = 1; n <= 10; ++n)
        add(("streak_" + std::to_string(n)).c_str(), streak == n ? 1 : 0);
    text += "}]";
    return text;
}
