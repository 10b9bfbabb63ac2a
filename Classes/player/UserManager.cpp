/*
 * Keeps the player's progress, coins, props and counters in memory and mirrors them to the
 * settings store. A change updates the field first and then rewrites its whole key, so a list or
 * map is stored again as one string even for a single entry. Coin and prop changes made through
 * addItem also reach the forms by broadcast and the analytics by callback. load() fills the fields
 * from the store, then compares the last login day with today to report and reset the daily
 * counters. Code that edits the public lists directly has to call save itself.
 */
#include "player/UserManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/SdkCalls.h"
#include "engine/services/clock.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"

namespace {

// Counts never wrap: sums beyond 32 bits stop at the limit.
int saturatedAdd(int a, long long b) {
    // The sum is formed in 64 bits and clamped afterwards, so INT_MAX plus 1 stays INT_MAX. The
    // second operand is 64-bit so that a negated INT_MIN can be passed as well.
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

// Tells the forms, on the next main-thread turn. Without a form manager no form can be listening.
void broadcast(const char* name) {
    if (cc::UIManager* ui = cc::UIManager::existing()) ui->callUIRefreshFunctionsWithName(name, true);
}

int unixNow() {
    // Records keep their time in an int, so from early 2038 the value stays at INT_MAX instead of
    // wrapping to a negative time.
    const int64_t now = engine::clock().unixSeconds();
    return static_cast<int>(std::clamp<int64_t>(now, INT_MIN, INT_MAX));
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
    // Text beyond 127 characters is cut off. The arguments go straight to snprintf, so their types
    // must match the pattern; the calls below pass int values for %d.
    char text[128];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

void track(const char* name, const std::string& data) {
    sdk::calls().trackEvent(name, data.c_str());
}

bool isItemId(int id) {
    // Relies on the numeric order of ItemType, as do the range tests in addItem and getItemCount;
    // renumbering the enum changes which ids are accepted.
    return id >= ItemCoin && id <= ItemFiveMoves;
}

}  // namespace

bool PropRef::prase(const std::string& text) {
    const std::vector<std::string> fields = Tools::split(text, "_");
    // The field count is checked before anything is assigned, so a failed parse leaves the record
    // as it was. Extra fields are ignored: "3_1_9" gives id 3 and count 1.
    if (fields.size() < 2) return false;
    id = Tools::readField(fields[0]);
    count = Tools::readField(fields[1]);
    return true;
}

VideoRef::VideoRef() : time(unixNow()) {}

bool VideoRef::prase(const std::string& text) {
    const std::vector<std::string> fields = Tools::split(text, "_");
    if (fields.size() < 2) return false;
    id = Tools::readField(fields[0]);
    time = Tools::readField(fields[1]);
    return true;
}

bool TimePropRef::prase(const std::string& text) {
    const std::vector<std::string> fields = Tools::split(text, "_");
    if (fields.size() < 3) return false;
    id = Tools::readField(fields[0]);
    count = Tools::readField(fields[1]);
    time = Tools::readField(fields[2]);
    return true;
}

// Both callbacks are empty until someone connects them, so each is tested before it is called.
std::function<void(ItemType item, int count)> UserManager::_onItemChanged;
std::function<void()> UserManager::_onNewDay;

// The record exists from construction on, so getters can dereference userRef before load() has
// run. today is also fixed here, and load() compares against it.
UserManager::UserManager() : userRef(std::make_unique<UserRef>()), today(Tools::getRealDays()) {}

// ---- items and coins ----

void UserManager::addItem(int id, int count) {
    // Coins and props take separate paths because coins live in the record and props in a list of
    // stacks. The item callback runs after the change is stored and receives the requested count,
    // even if the sum was capped or the stack removed.
    if (id >= ItemBomb && id <= ItemFiveMoves) {
        addUserPropNumber(id, count, true);
    } else if (id == ItemCoin) {
        addGolds(count);
    }
    if (!isItemId(id)) return;  // no analytics property for other ids
    if (_onItemChanged) _onItemChanged(static_cast<ItemType>(id), count);
}

void UserManager::addItems(const std::vector<orv::Goods>& goods) {
    for (const orv::Goods& entry : goods)
        addItem(entry.id, entry.count);
}

void UserManager::setItem(int id, int count) {
    // Goes through addItem with the difference, so broadcasts and the item callback happen as for
    // a normal change. Setting 10 coins to 4 adds -6, which also counts as 6 coins spent today.
    // The 64-bit subtraction keeps extreme values from overflowing before the clamp.
    const long long difference = static_cast<long long>(count) - getItemCount(id);
    addItem(id, static_cast<int>(std::clamp<long long>(difference, INT_MIN, INT_MAX)));
}

int UserManager::getItemCount(int id) const {
    if (id == ItemCoin) return userRef->golds;
    if (id >= ItemBomb && id <= ItemFiveMoves) return getUserPropNumber(id);
    return 0;
}

void UserManager::setGolds(int golds) {
    // Replaces the balance silently: unlike addGolds it sends no broadcast, plays no sound and
    // leaves the daily spending alone.
    userRef->golds = golds;
    writeSetting(SettingsKeys::UserDefault_Golds, golds);
}

void UserManager::addGolds(int n) {
    userRef->golds = saturatedAdd(userRef->golds, n);
    writeSetting(SettingsKeys::UserDefault_Golds, userRef->golds);
    broadcast("RefreshGolds");
    // A negative amount is a purchase. With 100 coins, -30 leaves 70 and raises dailyUseGold by
    // 30; load() reports and clears that total on a new day.
    if (n < 0) {
        cc::SoundManager::getInstance()->playSound("sounds/buy_tokens.mp3", false, 1.0f);
        dailyUseGold = saturatedAdd(dailyUseGold, -static_cast<long long>(n));
        writeSetting(SettingsKeys::UserDefault_DailyUseGold, dailyUseGold);
    }
}

// ---- prop stacks ----

int UserManager::getUserPropNumber(int id) const {
    // Loading does not merge entries, so stored text may bring in two stacks with one id; the
    // first one counts here and in getUserProp.
    for (const PropRef& prop : props) {
        if (prop.id == id) return prop.count;
    }
    return 0;
}

PropRef* UserManager::getUserProp(int id) {
    // The pointer refers into the vector, so adding or removing a stack can invalidate it. A
    // change made through it is stored only at the next save(SaveProps).
    for (PropRef& prop : props) {
        if (prop.id == id) return &prop;
    }
    return nullptr;
}

void UserManager::addUserPropNumber(int id, int delta, bool notify) {
    PropRef* first = getUserProp(id);
    const int next = saturatedAdd(first ? first->count : 0, delta);
    // A stack at exactly 0 stays in the list; only a negative result removes it. From 2, a delta
    // of -2 leaves a stack of 0, while -3 erases all entries with that id. A negative delta for an
    // unknown id adds nothing.
    if (next < 0) {
        std::erase_if(props, [id](const PropRef& prop) { return prop.id == id; });
    } else if (first) {
        first->count = next;
    } else {
        props.push_back({id, next});
    }
    save(SaveProps);
    if (notify) {
        broadcast("RefreshProp");
    }
}

void UserManager::setUserPropNumber(int id, int count) {
    // Takes the count as given, with no limit and no broadcast, and changes only the first stack
    // with this id.
    if (PropRef* first = getUserProp(id)) {
        first->count = count;
    } else {
        props.push_back({id, count});
    }
    save(SaveProps);
}

void UserManager::removeUserProp(int id) {
    std::erase_if(props, [id](const PropRef& prop) { return prop.id == id; });
    save(SaveProps);
}

// ---- stars and scores ----

void UserManager::setUserStar(int level, int stars) {
    userRef->stars[level] = stars;
    writeSetting(SettingsKeys::UserDefault_Stars, Tools::toString(userRef->stars));
}

int UserManager::getUserStar(int level) const {
    // Uses find so that asking about an unplayed level does not insert it. The limit of 0..3
    // applies on reading only: a stored 5 is returned as 3 but stays 5 in the map and its text.
    const auto it = userRef->stars.find(level);
    if (it == userRef->stars.end() || it->second < 0) return 0;
    return std::min(it->second, 3);
}

void UserManager::setUserScore(int level, int score) {
    userRef->scores[level] = score;
    writeSetting(SettingsKeys::UserDefault_Score, Tools::toString(userRef->scores));
}

void UserManager::setUserScoreMap(const std::map<int, int>& scores) {
    // Replaces the whole map, so levels absent from the argument lose their score; setUserStarsMap
    // does the same for stars.
    userRef->scores = scores;
    writeSetting(SettingsKeys::UserDefault_Score, Tools::toString(userRef->scores));
}

void UserManager::setUserStarsMap(const std::map<int, int>& stars) {
    userRef->stars = stars;
    writeSetting(SettingsKeys::UserDefault_Stars, Tools::toString(userRef->stars));
}

void UserManager::setTopLevelId(int level) {
    // No range check happens here; the bounds are applied when load() reads the key back.
    userRef->topLevelId = level;
    writeSetting(SettingsKeys::UserDefault_TopLevelId, level);
}

void UserManager::setNewPlayer(bool isNew) {
    userRef->isNewPlayer = isNew;
    writeSetting(SettingsKeys::UserDefault_IsNewPlayer, isNew);
}

// ---- first-pop-form flags ----

bool UserManager::isFirstPopForm(FormType form) const {
    // A form without an entry counts as false, the same as a stored 0.
    const auto it = firstPopForm.find(form);
    return it != firstPopForm.end() && it->second != 0;
}

void UserManager::setFirstPopForm(FormType form, bool flag) {
    firstPopForm[form] = flag ? 1 : 0;
    writeSetting(SettingsKeys::UserDefault_FirstPopForm, Tools::toString(firstPopForm));
}

// ---- switches ----

void UserManager::setMusicCanPlay(bool on) {
    musicCanPlay = on;
    // The sound manager holds its own switch, so field, manager and store are set together. load()
    // calls this setter with the stored value to bring the manager in line.
    cc::SoundManager::getInstance()->setMusicCanPlay(on);
    writeSetting(SettingsKeys::UserDefault_Music, on);
}

void UserManager::setSoundCanPlay(bool on) {
    soundCanPlay = on;
    cc::SoundManager::getInstance()->setSoundCanPlay(on);
    writeSetting(SettingsKeys::UserDefault_Sound, on);
}

// ---- video and tutorial lists ----

void UserManager::setUserVideoTime(int id, int time) {
    bool found = false;
    // Does not stop at the first match, so duplicate records with this id all get the new time.
    for (VideoRef& video : videos) {
        if (video.id != id) continue;
        video.time = time;
        found = true;
    }
    if (!found) videos.emplace_back(id, time);
    save(SaveVideos);
}

void UserManager::addUserVideo(const VideoRef& video) {
    // An existing record wins and keeps its time; use setUserVideoTime to change it.
    if (!getUserVideo(video.id)) videos.push_back(video);
    save(SaveVideos);
}

VideoRef* UserManager::getUserVideo(int id) {
    for (VideoRef& video : videos) {
        if (video.id == id) return &video;
    }
    return nullptr;
}

// Returns 0 for an unknown id, which a caller cannot tell from a record whose time is 0.
int UserManager::getUserVideoTime(int id) const {
    for (const VideoRef& video : videos) {
        if (video.id == id) return video.time;
    }
    return 0;
}

void UserManager::setTeachList(int id) {
    // Keeps each id from being added twice and skips the write when nothing changes.
    if (isTeached(id)) return;
    teachList.push_back(id);
    save(SaveTeach);
}

bool UserManager::isTeached(int id) const {
    return std::find(teachList.begin(), teachList.end(), id) != teachList.end();
}

// ---- saving and loading ----

void UserManager::save(SaveState state) {
    switch (state) {
        case SaveProps:
            writeSetting(SettingsKeys::UserDefault_Props, propsVecDataToString());
            break;
        case SaveVideos:
            writeSetting(SettingsKeys::UserDefault_Videos, videosVecDataToString());
            break;
        case SaveTeach:
            writeSetting(SettingsKeys::UserDefault_Teach, teachVecDataToString());
            break;
    }
}

void UserManager::save() {
    save(SaveProps);
    save(SaveVideos);
    save(SaveTeach);
}

std::string UserManager::propsVecDataToString() const {
    std::string text;
    // Writes the stacks in list order, in the form prasePropsVecDataFromString reads back: {3, 1}
    // and {7, 2} become "3_1,7_2,".
    for (const PropRef& prop : props)
        text += format("%d_%d,", prop.id, prop.count);
    return text;
}

std::string UserManager::videosVecDataToString() const {
    std::string text;
    for (const VideoRef& video : videos)
        text += format("%d_%d,", video.id, video.time);
    return text;
}

std::string UserManager::teachVecDataToString() const {
    std::string text;
    for (int id : teachList)
        text += format("%d,", id);
    return text;
}

std::string UserManager::timePropsVecDataToString() const {
    std::string text;
    for (const TimePropRef& prop : timeProps)
        text += format("%d_%d_%d,", prop.id, prop.count, prop.time);
    return text;
}

void UserManager::prasePropsVecDataFromString(const std::string& text) {
    // Appends to the list without clearing it, as the other list parsers do, so parsing the same
    // text twice doubles the entries. Pieces with fewer than two fields are dropped.
    for (const std::string& piece : Tools::split(text, ",")) {
        PropRef prop;
        if (prop.prase(piece)) props.push_back(prop);
    }
}

void UserManager::praseVideosVecDataFromString(const std::string& text) {
    for (const std::string& piece : Tools::split(text, ",")) {
        // Built with explicit zeros because the default constructor would read the clock for a
        // time that prase overwrites anyway.
        VideoRef video(0, 0);
        if (video.prase(piece)) videos.push_back(video);
    }
}

void UserManager::praseTeachVecDataFromString(const std::string& text) {
    // A piece is a single number, so there is no field count to check; one that does not start
    // with a number adds id 0.
    for (const std::string& piece : Tools::split(text, ","))
        teachList.push_back(Tools::readField(piece));
}

void UserManager::praseTimePropsVecDataFromString(const std::string& text) {
    for (const std::string& piece : Tools::split(text, ",")) {
        TimePropRef prop;
        if (prop.prase(piece)) timeProps.push_back(prop);
    }
}

// The order matters: coins, top level and the daily counters must be read before the new-day
// block, which reports them and then zeroes the counters.
void UserManager::load() {
    using namespace SettingsKeys;

    // The stored record of the player.
    userRef->isFirstTimeEnterPreDirect = readSetting(UserDefault_isFirstTimeEnterPreDirect);
    // With a levelCount of 40 the upper bound is 41, which leaves room for a player who has won
    // the last level.
    userRef->topLevelId =
        readSettingWithin(UserDefault_TopLevelId, 1, levelCount > 0 ? levelCount + 1 : INT32_MAX);
    userRef->golds = readSetting(UserDefault_Golds);
    userRef->isNewPlayer = readSetting(UserDefault_IsNewPlayer);
    Tools::praseString(readSetting(UserDefault_Score), userRef->scores);
    Tools::praseString(readSetting(UserDefault_Stars), userRef->stars);
    userRef->nickName = readSetting(UserDefault_UserNickName);

    // Lists; a new player starts with three of each prop.
    prasePropsVecDataFromString(readSetting(UserDefault_Props));
    praseVideosVecDataFromString(readSetting(UserDefault_Videos));
    praseTeachVecDataFromString(readSetting(UserDefault_Teach));

    setMusicCanPlay(readSetting(UserDefault_Music));
    setSoundCanPlay(readSetting(UserDefault_Sound));

    isFirstTry = readSetting(UserDefault_IsFirstTry);
    firstPlayDay = readSetting(UserDefault_FirstPlayDay);
    lastPlayDay = readSetting(UserDefault_LastPlayDay);
    // Real day numbers are positive, so a negative value marks a first day not recorded yet; it is
    // written once and kept from then on.
    if (firstPlayDay < 0) {
        firstPlayDay = today;
        writeSetting(UserDefault_FirstPlayDay, firstPlayDay);
    }

    isOneTimeGiftBuy = readSetting(UserDefault_IsOneTimeGiftBuy);
    // A float holds present Unix times in steps of 128, so a time read back can differ from the
    // clock value by up to 64 seconds. The test below also sends NaN to 0, since comparing it is
    // false, and keeps the cast within range.
    const float storedGiftTime = readSetting(UserDefault_OneTimeGiftLastTime);
    // Whole seconds toward zero; a value far outside any clock time counts as 0.
    oneTimeGiftLastTime = std::abs(storedGiftTime) < 1e12f ? static_cast<int64_t>(storedGiftTime) : 0;
    const int64_t now = engine::clock().unixSeconds();
    // A stored 0 lies far in the past, so the period then starts now. The new period counts from
    // the current time, not from the end of the old one, so a long absence starts just one.
    if (now >= oneTimeGiftLastTime + kOneTimeGiftPeriod) {
        oneTimeGiftLastTime = now;
        writeSetting(UserDefault_OneTimeGiftLastTime, static_cast<float>(now));
    }

    isFirstPurchase = readSetting(UserDefault_IsFirstPurchase);
    isFirstRevival = readSetting(UserDefault_IsFirstRevival);
    isFirstLackCoin = readSetting(UserDefault_IsFirstLackCoin);
    newPlayerLastLoginDay = readSetting(UserDefault_NewPlayerLastLoginDay);
    newPlayerLoginDay = readSettingWithin(UserDefault_NewPlayerLoginDay, 0, INT32_MAX);
    dailyUseGold = readSetting(UserDefault_DailyUseGold);
    versionTimes = readSetting(RemoteConfig_VersionTimes);
    startADTimes = readSetting(RemoteConfig_StartADTimes);
    exitADTimes = readSetting(RemoteConfig_ExitADTimes);
    doublecoinVideoADTimes = readSetting(RemoteConfig_DoublecoinVideoADTimes);
    awardVideoADTimes = readSetting(RemoteConfig_AwardVideoADTimes);
    dailyEnterLevelTimes = readSetting(UserDefault_DailyEnterLevelTimes);

    Tools::praseString(readSetting(UserDefault_FirstPopForm), firstPopForm);

    // Runs at most once per calendar day, as the last login day is set to today below. A clock set
    // back to an earlier day does not trigger it.
    if (newPlayerLastLoginDay < today) {
        // Distinct login days are counted (and reported) during the first week.
        if (newPlayerLoginDay <= 7) {
            // The event describes the earlier login days, so a first login has nothing to report.
            // From a counter of 0, the first day only raises it to 1; the next login day sends
            // newplayer_passlevel_1 and raises it to 2. After newplayer_passlevel_7 the counter
            // becomes 8 and stops.
            if (newPlayerLastLoginDay >= 1) {
                track(format("newplayer_passlevel_%d", newPlayerLoginDay).c_str(),
                      format("level,level_%d", userRef->topLevelId));
            }
            ++newPlayerLoginDay;
            writeSetting(UserDefault_NewPlayerLoginDay, newPlayerLoginDay);
        }
        // These events carry the totals gathered since the last new day, so they must go out
        // before the resets below.
        track("coins_num", format("action,num_%d", userRef->golds));
        track("spend_coins_num", format("action,num_%d", dailyUseGold));
        track("enter_level_times", format("action,times_%d", dailyEnterLevelTimes));

        dailyUseGold = 0;
        writeSetting(UserDefault_DailyUseGold, 0);
        newPlayerLastLoginDay = today;
        writeSetting(UserDefault_NewPlayerLastLoginDay, today);
        // Fields and stored keys are both cleared; zeroing only the fields would bring the old
        // counts back at the next start.
        versionTimes = startADTimes = exitADTimes = doublecoinVideoADTimes = awardVideoADTimes = 0;
        dailyEnterLevelTimes = 0;
        writeSetting(RemoteConfig_VersionTimes, 0);
        writeSetting(RemoteConfig_StartADTimes, 0);
        writeSetting(RemoteConfig_ExitADTimes, 0);
        writeSetting(RemoteConfig_DoublecoinVideoADTimes, 0);
        writeSetting(RemoteConfig_AwardVideoADTimes, 0);
        writeSetting(UserDefault_DailyEnterLevelTimes, 0);

        // The handler sees the daily counters already reset, but isNewDay is still false and the
        // fields from lastEnterMapDay down are not read yet.
        if (_onNewDay) _onNewDay();
        isNewDay = true;
    }

    lastEnterMapDay = readSetting(UserDefault_LastEnterMapDay);
    playTimes = readSetting(UserDefault_PlayTimes);
    playFailTimes = readSetting(UserDefault_PlayFailTimes);
    playWinTimes = readSetting(UserDefault_PlayWinTimes);
    isExtensionCordOpen = readSetting(UserDefault_IsExtensionCordOpen);
    clickExitTimes = readSetting(UserDefault_ClickExitTimes);
    clickRetryTimes = readSetting(UserDefault_ClickRetryTimes);
    // Counts this start and stores it at once, so it is kept however the session ends.
    enterGameTimes = saturatedAdd(readSetting(UserDefault_EnterGameTimes), 1);
    writeSetting(UserDefault_EnterGameTimes, enterGameTimes);

    newVer = readSetting(UserDefault_NewVer);
    useBuypopLevelin = readSetting(UserDefault_UseBuypopLevelin);

    // Sent last, when the record is complete. isPay is the inverse of isFirstPurchase: while that
    // flag is true, it reports 0.
    track("event_graph", format("topLevelId,%d,gold,%d,isPay,%d", userRef->topLevelId, userRef->golds,
                                isFirstPurchase ? 0 : 1));
}
