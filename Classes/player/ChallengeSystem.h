// ChallengeSystem: the daily challenge, one challenge level per calendar day from 2021-08-01 on,
// shown month by month on a calendar page of 42 cells (six weeks, Sunday first). It records the
// finished days (one star per newly finished day), the months whose reward was taken and the fully
// finished month still waiting for its reward, and answers the calendar form for each cell.
//
// Challenge index = day number - startDays; challenge level = index + 1. Years are years since 1900
// and months 0..11, as in the C library's broken-down time.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "orvCore/component/base/SingletonT.h"

class ChallengeSystem : public cc::SingletonT<ChallengeSystem> {
    friend class cc::SingletonT<ChallengeSystem>;

public:
    struct ChallengeDate {
        int year = 0;
        int month = 0;
        int day = 0;
        int weekday = 0;  // 0 Sunday
    };

    // One calendar month; ordered by year, then month (firstWeekday takes no part).
    struct ChallengePage {
        int year = 0;
        int month = 0;
        int firstWeekday = 0;  // weekday of the first day, also the cell index of that day
        bool isSet() const { return year != 0 || month != 0 || firstWeekday != 0; }
        bool operator<(const ChallengePage& other) const {
            return year != other.year ? year < other.year : month < other.month;
        }
    };

    // Cell states of getStateByPageIdx.
    enum CellState : int { CellEmpty = 0, CellLocked = 1, CellFinished = 2, CellOpen = 3 };

    static constexpr int kCellCount = 42;
    static constexpr int kStartDays = 738002;  // 2021-08-01, a Sunday
    static constexpr int kStartYear = 121;     // 2021, in years since 1900

    // The number of daily-challenge levels, which load() takes as levelCount. The level catalogue
    // above the player data installs it when it is made; without one there are none.
    static std::function<int()> _challengeLevelCount;

    void load();
    void initData();
    void initDate();
    void initPage();
    void nextPage();
    void prePage();
    bool canNextPage() const;
    bool canPrePage() const;
    // 0 no day, 1 locked, 2 finished, 3 open; the out-values are set for cells that hold a day.
    int getStateByPageIdx(int cell, bool& isToday, bool& isWeekend, int& dayOfMonth) const;
    int getIdxByPageIdx(int cell) const;
    void addCFByLevel(int level);
    void addCFByIdx(int index);
    void addMReGetByCPage(const ChallengePage& page);
    bool isMReGetByCPage(const ChallengePage& page) const;
    void saveCurPage(const ChallengePage& page);
    void reduceStarCount(int n);
    void setStartBtnRedPoint(bool on);
    void addShowFailAds();
    // "yyyy-mm-dd" of a challenge level.
    std::string getDateStrByLevel(int level) const;
    ChallengePage getCPageByCDate(const ChallengeDate& date) const;
    ChallengePage getPrePageByCPage(const ChallengePage& page) const;
    ChallengePage getNextPageByCPage(const ChallengePage& page) const;
    // "January" .. "December" for 1..12, else "".
    static std::string month2Str(int month);

    // The length of a month of a year (years since 1900).
    static int monthLength(int year, int month);

    int failADShowTimes = 0;
    int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    ChallengeDate startDate;
    int startDays = 0;
    ChallengeDate todayDate;  // limited to the last challenge day
    int todayDays = 0;
    ChallengePage curPage;
    ChallengePage prevPage;
    ChallengePage savedPage;  // a finished month whose reward waits; unset when none
    int firstCell = 0;
    int lastCell = 0;
    std::string finishIdxStr;
    std::set<int> finishIdxSet;
    std::string monthRewardGetStr;
    std::set<ChallengePage> monthRewardSet;
    bool isChallengeLevel = false;
    int levelCount = 0;
    int starCount = 0;
    int lastFinishedIdx = -1;
    int selectedLevel = -1;
    bool startBtnRedPoint = false;
    bool hasTrackUnlock = false;
    bool hasTrackEnter = false;

private:
    ChallengeSystem() = default;
    ~ChallengeSystem() override = default;

    // February's length for the year of the page in view, and the cells of its month.
    void showPage();
    // Day number of the first day of the page in view.
    int pageFirstDays() const;
};
