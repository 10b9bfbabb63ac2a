// DcUtil: level statistics. It keeps the record of the attempt in progress, fills it when the attempt
// starts and ends, and uploads it to the statistics server as a form-encoded POST whose "levelInfo"
// is the record's JSON text. The server's answer is ignored; nothing is retried. Main thread only.
#pragma once

#include <string>

#include "app/net/LevelInfo.h"

class DcUtil {
public:
    // The statistics server's base URL, ending in "/api/Dot/" (a build setting by default).
    static std::string dotUrl;
    // The application id uploads carry while the hard level set is loaded (a build setting by default).
    static std::string hardStageAppId;
    // The record of the current attempt.
    static LevelInfo levelInfo;

    // A new attempt: everything but the -1 fields back to 0, then the level id, the sub version and
    // the start time (play seconds). The first-try flag is not used.
    static void startLevel(int levelId, bool firstTry, const std::string& subVersion);
    // A won attempt: result, golden mark, stars and end time; the shots left without any revival at a
    // first try. Then uploads the record.
    static void winLevel(int stars, int shotsLeft, bool firstTry);
    // Counts the result, then sends the record. Nothing is sent while the application id, the
    // player's id or the version is unknown.
    static void uploadLevelInfo(LevelInfo& record);
    // One POST of body to url; the reply is ignored.
    static void send(const std::string& url, const std::string& body);

    DcUtil() = delete;
};
