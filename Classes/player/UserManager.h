// UserManager: the player's stored data — top level, coins, prop stacks, stars, nickname, first-time
// flags, daily and play counters and the music and sound switches. Every value lives in the
// settings store under its own key and every setter writes its key at once; nothing is saved at
// shutdown. load() runs once while preloading and also does the new-day work of these counters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvCore/component/base/SingletonT.h"
#include "player/Goods.h"
#include "player/ItemType.h"

struct UserRef {
    int topLevelId = 1;
    int golds = 0;
    bool isNewPlayer = true;
    bool isFirstTimeEnterPreDirect = true;
    std::map<int, int> scores;  // level -> score
    std::map<int, int> stars;   // level -> stars
    std::string nickName;
};

// One prop stack; stored as "id_count".
struct PropRef {
    int id = 0;
    int count = 0;
    // Fills the fields from "id_count"; false (fields untouched) when the text has fewer fields.
    bool prase(const std::string& text);
};

// A video record; stored as "id_time". A new record's time is the current Unix time.
struct VideoRef {
    VideoRef();
    VideoRef(int id, int time) : id(id), time(time) {}
    int id = 0;
    int time = 0;
    bool prase(const std::string& text);
};

// Stored as "id_count_time"; kept in memory only.
struct TimePropRef {
    int id = 0;
    int count = 0;
    int time = 0;
    bool prase(const std::string& text);
};

// Keys of the first-pop-form flags.
enum FormType : int {
    FormTypeIconFlyFirst = 0,   // the main menu's icon-fly check
    FormTypeIconFlySecond = 2,  // the main menu's icon-fly check
    FormTypeNickName = 3,       // the leaderboard's nickname prompt
    FormTypeConsent = 4,        // the first-run consent form
};

enum SaveState : int { SaveProps = 0, SaveVideos = 1, SaveTeach = 2 };

class UserManager : public cc::SingletonT<UserManager> {
    friend class cc::SingletonT<UserManager>;

public:
    // Items and coins.
    void addItem(int id, int count);
    void addItems(const std::vector<orv::Goods>& goods);
    void setItem(int id, int count);
    int getItemCount(int id) const;
    int getGolds() const { return userRef->golds; }
    void setGolds(int golds);
    void addGolds(int n);

    // Prop stacks.
    int getUserPropNumber(int id) const;
    PropRef* getUserProp(int id);
    void addUserPropNumber(int id, int delta, bool notify);
    void setUserPropNumber(int id, int count);
    void removeUserProp(int id);

    // Stars and scores.
    void setUserStar(int level, int stars);
    int getUserStar(int level) const;
    void setUserScore(int level, int score);
    void setUserScoreMap(const std::map<int, int>& scores);
    void setUserStarsMap(const std::map<int, int>& stars);
    void setTopLevelId(int level);
    void setNewPlayer(bool isNew);

    // First-pop-form flags.
    bool isFirstPopForm(FormType form) const;
    void setFirstPopForm(FormType form, bool flag);

    // Switches.
    void setMusicCanPlay(bool on);
    void setSoundCanPlay(bool on);

    // Video and tutorial lists.
    void setUserVideoTime(int id, int time);
    void addUserVideo(const VideoRef& video);
    VideoRef* getUserVideo(int id);
    int getUserVideoTime(int id) const;
    void setTeachList(int id);
    bool isTeached(int id) const;

    // Saving and loading.
    void save(SaveState state);
    void save();
    std::string propsVecDataToString() const;
    std::string videosVecDataToString() const;
    std::string teachVecDataToString() const;
    std::string timePropsVecDataToString() const;
    void prasePropsVecDataFromString(const std::string& text);
    void praseVideosVecDataFromString(const std::string& text);
    void praseTeachVecDataFromString(const std::string& text);
    void praseTimePropsVecDataFromString(const std::string& text);
    void load();
    std::string buildUserDefaultInfoJson() const { return {}; }

    std::unique_ptr<UserRef> userRef;
    std::vector<PropRef> props;
    std::vector<TimePropRef> timeProps;
    std::vector<VideoRef> videos;
    std::vector<int> teachList;
    std::map<int, int> firstPopForm;  // FormType -> flag
    bool musicCanPlay = true;
    bool soundCanPlay = true;
    bool isFirstTry = true;
    int firstPlayDay = 0;
    int lastPlayDay = 0;
    int today = 0;  // the day this instance was made; not moved on past midnight
    bool isOneTimeGiftBuy = false;
    int64_t oneTimeGiftLastTime = 0;  // Unix seconds
    int lastEnterMapDay = 0;
    int playTimes = 0;
    int playFailTimes = 0;
    int playWinTimes = 0;
    bool isExtensionCordOpen = true;  // the long aim line
    int clickExitTimes = 0;
    int clickRetryTimes = 0;
    int enterGameTimes = 0;
    bool isFirstPurchase = false;
    bool isFirstRevival = false;
    bool isFirstLackCoin = false;
    int newPlayerLoginDay = 0;
    int newPlayerLastLoginDay = 0;
    std::string newVer;
    int dailyUseGold = 0;
    int dailyEnterLevelTimes = 0;
    int versionTimes = 0;
    int startADTimes = 0;
    int exitADTimes = 0;
    int doublecoinVideoADTimes = 0;
    int awardVideoADTimes = 0;
    int challengeAwardVideoADTimes = 0;  // in memory only; the pre-level form writes its key
    int useBuypopLevelin = 0;
    bool isNewDay = false;  // load() found a new day
    // The levels on the map, told by whoever knows them before load(): a stored top level is taken
    // into 1 to this + 1 (the level after the last is the top level of a player who won them all).
    // 0 checks the lower bound only.
    int levelCount = 0;

    // The one-time gift period restarts after three days.
    static constexpr int64_t kOneTimeGiftPeriod = 259200;

    // What the player data tells the analytics above it (UserDimension::load connects both): an
    // item's count changed by `count` (negative when spent), and load() found a new day.
    static std::function<void(ItemType item, int count)> _onItemChanged;
    static std::function<void()> _onNewDay;

private:
    UserManager();
    ~UserManager() override = default;
};
