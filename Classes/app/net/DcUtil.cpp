/*
 * Records one level attempt at a time and posts it as a form body. startLevel() resets the shared
 * record, winLevel() completes it, and uploadLevelInfo() counts the result, builds the JSON and
 * passes it to send(). startLevel() has to come first, because the win relies on the start time
 * and revival counts held in that record.
 */
#include "app/net/DcUtil.h"

#include "app/sdk/BuildSettings.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/http.h"
#include "engine/services/log.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/service/FormEncoding.h"

std::string DcUtil::dotUrl = BuildSettings::statisticsUrl;
std::string DcUtil::hardStageAppId = BuildSettings::hardStageAppId;
LevelInfo DcUtil::levelInfo;

namespace {

int playSeconds() {
    return GameData::getInstance()->playSeconds;
}

// The path of a URL, without its query: what the upload's log line shows instead of the body, which
// carries the player's id.
std::string pathOf(const std::string& url) {
    // The scheme's own slashes are skipped so that they are not taken for the start of the path.
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathStart = url.find('/', hostStart);
    if (pathStart == std::string::npos) return "/";
    // Without a query the search gives npos, and the resulting huge count makes substr run to the
    // end.
    return url.substr(pathStart, url.find_first_of("?#", pathStart) - pathStart);
}

}  // namespace

void DcUtil::startLevel(int levelId, bool /*firstTry*/, const std::string& subVersion) {
    levelInfo = LevelInfo{};  // every field 0, the two -1 fields -1, the golden mark of a last win included
    levelInfo.levelId = levelId;
    levelInfo.subVersion = subVersion;
    levelInfo.startTime = playSeconds();
}

void DcUtil::winLevel(int stars, int shotsLeft, bool firstTry) {
    levelInfo.result = 1;
    levelInfo.goldenMark = firstTry ? 1 : 0;
    levelInfo.stars = stars;
    levelInfo.endTime = playSeconds();
    // Must be set before the upload below; after a revival or at a later try the field keeps its
    // -1.
    if (firstTry && levelInfo.revivals() == 0) levelInfo.movesWithoutRevival = shotsLeft;
    uploadLevelInfo(levelInfo);
}

void DcUtil::uploadLevelInfo(LevelInfo& record) {
    // The counters rise before the JSON is built, since its success and failure members are
    // derived from them. The caller's record is changed, so uploading the same one twice counts
    // the result twice.
    switch (record.result) {
        case 0:
            ++record.failTimes;
            break;
        case 1:
            ++record.winTimes;
            break;
        case 2:
            ++record.exitTimes;
            break;
        default:
            break;
    }
    const std::string json = record.convertToLevelInfoString();

    const std::string& appid = LevelManager::getInstance()->isHardStage() ? hardStageAppId : SDKConfig::appid;
    const std::string& uid = SDKConfig::uuid;
    const std::string& version = SDKConfig::version;
    // The counting above has already happened, so it stands even when nothing is sent.
    if (appid.empty() || uid.empty() || version.empty()) return;

    // Each value is encoded because a raw "&" inside one would begin a new field.
    const std::string body = "&appid=" + encodeFormValue(appid) + "&uid=" + encodeFormValue(uid) +
                             "&version=" + encodeFormValue(version) +
                             "&sub_version=" + encodeFormValue(record.subVersion) +
                             "&levelInfo=" + encodeFormValue(json);
    send(dotUrl + "LevelCountUseLevelInfo", body);
}

void DcUtil::send(const std::string& url, const std::string& body) {
    engine::log::debug("=========%s========%d", pathOf(url).c_str(), static_cast<int>(body.size()));
    auto request = engine::net::Request::make(engine::net::Method::Post, url);
    request->setBody(body);
    request->setCallback([](engine::net::Client&, const engine::net::Reply&) {});
    engine::net::Client::shared().send(std::move(request));
}
