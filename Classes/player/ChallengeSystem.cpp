/*
 * Maps calendar cells to challenge days and keeps the finished days, rewarded months and stars in
 * the settings. load() has to run first, since it sets the start day and levelCount that
 * initDate() limits today with, and initDate() in turn gives initPage() the date for the first
 * page. The page moves end in showPage(), which sets the cell range that the cell queries rely on.
 * Progress is written back as it changes, in the same text forms that load() splits.
 */
#include "player/ChallengeSystem.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/services/clock.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"

namespace {

// In C++ the remainder takes the sign of the dividend, so -3 % 7 is -3; adding 7 and reducing
// again gives 4. Weekday differences can therefore be negative and still land in 0..6.
int mod7(int value) {
    return ((value % 7) + 7) % 7;
}

// The saved form that load() splits on "-". August 2021, which starts on a Sunday, gives
// "121-7-0": year and month keep their offsets, so this is not text for display.
std::string pageText(const ChallengeSystem::ChallengePage& page) {
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", page.year, page.month, page.firstWeekday);
    return text;
}

}  // namespace

std::function<int()> ChallengeSystem::_challengeLevelCount;

// Months outside 0..11 give 0. The leap test needs the full year, so February of year 124 is
// tested as 2024 and gives 29.
int ChallengeSystem::monthLength(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month > 11) return 0;
    return month == 1 && Tools::isLeapYear(year + 1900) ? 29 : kDays[month];
}

void ChallengeSystem::load() {
    finishIdxStr = readSetting(SettingsKeys::Challenge_ChallengeFinishIdxStr);
    for (const std::string& piece : Tools::split(finishIdxStr, "_"))
        finishIdxSet.insert(Tools::readField(piece));

    monthRewardGetStr = readSetting(SettingsKeys::Challenge_MonthRewardGetStr);
    for (const std::string& piece : Tools::split(monthRewardGetStr, "_")) {
        const std::vector<std::string> fields = Tools::split(piece, "-");
        // All three fields are read below, so a shorter piece is skipped.
        if (fields.size() < 3) continue;
        monthRewardSet.insert(
            {Tools::readField(fields[0]), Tools::readField(fields[1]), Tools::readField(fields[2])});
    }

    starCount = readSettingWithin(SettingsKeys::Challenge_StarCount, 0, INT32_MAX);

    std::vector<std::string> saved = Tools::split(readSetting(SettingsKeys::Challenge_CurPage), "-");
    // Three zeros make a page whose isSet() is false, which stands for no month waiting for its
    // reward.
    if (saved.size() < 3) saved = {"0", "0", "0"};
    savedPage = {Tools::readField(saved[0]), Tools::readField(saved[1]), Tools::readField(saved[2])};
    // An unset page is left out: forcing its year into the range would make isSet() true, and
    // initPage() would open it as a waiting month.
    if (savedPage.isSet()) {
        // A month of the calendar's years (from the challenge's start to 9999); its first weekday
        // places the calendar's cells.
        const std::string page = SettingsKeys::Challenge_CurPage.name;
        savedPage.year = storedWithin(page + " year", savedPage.year, kStartYear, 9999 - 1900);
        savedPage.month = storedWithin(page + " month", savedPage.month, 0, 11);
        savedPage.firstWeekday = storedWithin(page + " weekday", savedPage.firstWeekday, 0, 6);
    }

    startDate = {kStartYear, 7, 1, 0};
    startDays = kStartDays;
    levelCount = _challengeLevelCount ? _challengeLevelCount() : 0;

    // The daily resets depend on isNewDay, so UserManager must have settled it before load() runs.
    // On a new day the red point comes back, the enter tracking starts again and the count of fail
    // ads returns to 0; hasTrackUnlock is kept.
    const bool newDay = UserManager::getInstance()->isNewDay;
    startBtnRedPoint = readSetting(SettingsKeys::Challenge_StartBtnRedPoint);
    if (newDay && !startBtnRedPoint) setStartBtnRedPoint(true);
    hasTrackUnlock = readSetting(SettingsKeys::Challenge_HasTrackUnlock);
    hasTrackEnter = readSetting(SettingsKeys::Challenge_HasTrackEnter);
    if (newDay && hasTrackEnter) {
        hasTrackEnter = false;
        writeSetting(SettingsKeys::Challenge_HasTrackEnter, false);
    }
    failADShowTimes = readSetting(SettingsKeys::Challenge_FailADShowTimes);
    if (newDay) {
        failADShowTimes = 0;
        writeSetting(SettingsKeys::Challenge_FailADShowTimes, 0);
    }
}

void ChallengeSystem::initData() {
    initDate();
    initPage();
}

void ChallengeSystem::initDate() {
    const engine::LocalTime now = engine::clock().localNow();
    todayDate = {now.year - 1900, now.month - 1, now.day, now.weekday};
    todayDays = Tools::date2Days(todayDate.year, todayDate.month, todayDate.day);
    // Today stops at the last challenge day, so the days after it stay locked. With levelCount 100
    // the last index is 99, and counting from a Sunday the weekday is 99 % 7 = 1, a Monday. With
    // levelCount 0 today falls before the start and no day can open.
    if (todayDays - startDays >= levelCount) {
        todayDays = startDays + levelCount - 1;
        Tools::days2Date(todayDate.year, todayDate.month, todayDate.day, todayDays);
        todayDate.weekday = mod7(startDate.weekday + levelCount - 1);
    }
    monthDays[1] = Tools::isLeapYear(now.year) ? 29 : 28;
}

// A page already in view is kept, so repeated calls do not move the calendar. Otherwise a finished
// month whose reward waits comes before today's month.
void ChallengeSystem::initPage() {
    if (curPage.isSet()) return;
    curPage = savedPage.isSet() ? savedPage : getCPageByCDate(todayDate);
    prevPage = getPrePageByCPage(curPage);
    showPage();
}

void ChallengeSystem::nextPage() {
    prevPage = curPage;
    curPage = getNextPageByCPage(prevPage);
    showPage();
}

// Relies on prevPage being the month before curPage, which each page move restores. Callers ask
// canPrePage() first, as nothing here stops at the starting month.
void ChallengeSystem::prePage() {
    curPage = prevPage;
    prevPage = getPrePageByCPage(curPage);
    showPage();
}

// August 2021 starts on weekday 0 and has 31 days, so its cells are 0..30. Even a 31-day month
// starting on a Saturday ends at cell 36, within the 42 cells.
void ChallengeSystem::showPage() {
    monthDays[1] = monthLength(curPage.year, 1);
    firstCell = curPage.firstWeekday;
    lastCell = firstCell + monthLength(curPage.year, curPage.month) - 1;
}

// Steps back from the date to the first of its month. For Wednesday, 18 August 2021, 17 days back
// are 3 weekdays, and 3 - 3 = 0 gives Sunday.
ChallengeSystem::ChallengePage ChallengeSystem::getCPageByCDate(const ChallengeDate& date) const {
    return {date.year, date.month, mod7(date.weekday - mod7(date.day - 1))};
}

ChallengeSystem::ChallengePage ChallengeSystem::getPrePageByCPage(const ChallengePage& page) const {
    ChallengePage before{page.year, page.month - 1, 0};
    if (before.month < 0) {
        before.month = 11;
        --before.year;
    }
    // The earlier month's first day lies that month's length back. From September 2021, starting
    // on weekday 3, 31 days back are 3 weekdays, which gives 0 for August.
    before.firstWeekday = mod7(page.firstWeekday - mod7(monthLength(before.year, before.month)));
    return before;
}

ChallengeSystem::ChallengePage ChallengeSystem::getNextPageByCPage(const ChallengePage& page) const {
    ChallengePage after{page.year, page.month + 1, 0};
    if (after.month > 11) {
        after.month = 0;
        ++after.year;
    }
    // The length of the month being left moves the weekday on: August 2021 starts on 0 and has 31
    // days, so September starts on 31 % 7 = 3.
    after.firstWeekday = mod7(page.firstWeekday + monthLength(page.year, page.month));
    return after;
}

// todayDate is already limited to the last challenge day, so paging forward ends at that day's
// month even when the real date is later.
bool ChallengeSystem::canNextPage() const {
    return curPage.year < todayDate.year ||
           (curPage.year == todayDate.year && curPage.month < todayDate.month);
}

bool ChallengeSystem::canPrePage() const {
    return curPage.year > startDate.year ||
           (curPage.year == startDate.year && curPage.month > startDate.month);
}

int ChallengeSystem::pageFirstDays() const {
    return Tools::date2Days(curPage.year, curPage.month, 1);
}

// Cells without a day return before the out-values are written, so callers set them beforehand.
// The locked test comes before the finished test: a recorded day after today still shows as
// locked.
int ChallengeSystem::getStateByPageIdx(int cell, bool& isToday, bool& isWeekend, int& dayOfMonth) const {
    if (cell < firstCell || cell > lastCell) return CellEmpty;
    dayOfMonth = cell - firstCell + 1;
    const int weekday = mod7(cell - firstCell + curPage.firstWeekday);
    isWeekend = weekday == 0 || weekday == 6;
    const int days = pageFirstDays() + cell - firstCell;
    isToday = days == todayDays;
    if (days > todayDays || days < startDays) return CellLocked;
    if (finishIdxSet.contains(days - startDays)) return CellFinished;
    return CellOpen;
}

int ChallengeSystem::getIdxByPageIdx(int cell) const {
    return pageFirstDays() + cell - firstCell - startDays;
}

void ChallengeSystem::addCFByLevel(int level) {
    addCFByIdx(level - 1);
}

// The set check makes a repeated finish harmless: a day earns its star and its place in the saved
// text once.
void ChallengeSystem::addCFByIdx(int index) {
    if (finishIdxSet.contains(index)) return;
    ++starCount;
    finishIdxSet.insert(index);
    finishIdxStr += std::to_string(index) + "_";
    writeSetting(SettingsKeys::Challenge_ChallengeFinishIdxStr, finishIdxStr);
    writeSetting(SettingsKeys::Challenge_StarCount, starCount);
    lastFinishedIdx = index;

    // The page in view is the month the day was started from.
    int finished = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        bool isToday = false;
        bool isWeekend = false;
        int day = 0;
        if (getStateByPageIdx(cell, isToday, isWeekend, day) == CellFinished) ++finished;
    }
    // Days after today count as locked, so a month is complete only once all its days have opened
    // and been finished. It is then saved, and initPage() can return to it after a restart.
    if (curPage.isSet() && finished == monthLength(curPage.year, curPage.month)) {
        savedPage = curPage;
        saveCurPage(savedPage);
    }
}

// The set compares year and month only, so a month is recorded once whatever firstWeekday the page
// carries.
void ChallengeSystem::addMReGetByCPage(const ChallengePage& page) {
    if (monthRewardSet.contains(page)) return;
    monthRewardSet.insert(page);
    monthRewardGetStr += pageText(page) + "_";
    writeSetting(SettingsKeys::Challenge_MonthRewardGetStr, monthRewardGetStr);
}

bool ChallengeSystem::isMReGetByCPage(const ChallengePage& page) const {
    return monthRewardSet.contains(page);
}

void ChallengeSystem::saveCurPage(const ChallengePage& page) {
    writeSetting(SettingsKeys::Challenge_CurPage, pageText(page));
}

void ChallengeSystem::reduceStarCount(int n) {
    starCount -= n;
    writeSetting(SettingsKeys::Challenge_StarCount, starCount);
}

void ChallengeSystem::setStartBtnRedPoint(bool on) {
    startBtnRedPoint = on;
    writeSetting(SettingsKeys::Challenge_StartBtnRedPoint, on);
}

void ChallengeSystem::addShowFailAds() {
    ++failADShowTimes;
    writeSetting(SettingsKeys::Challenge_FailADShowTimes, failADShowTimes);
}

// Level 1 is the start day itself, hence the - 1: level 1 gives "2021-08-01" and level 32 gives
// "2021-09-01".
std::string ChallengeSystem::getDateStrByLevel(int level) const {
    int year = 0;
    int month = 0;
    int day = 0;
    Tools::days2Date(year, month, day, startDays + level - 1);
    char text[48];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year + 1900, month + 1, day);
    return text;
}

// Counts months from 1, unlike the page and date fields, so a caller holding one of those adds 1.
std::string ChallengeSystem::month2Str(int month) {
    static constexpr const char* kNames[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    if (month < 1 || month > 12) return {};
    return kNames[month - 1];
}
