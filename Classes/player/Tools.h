// Tools: the string packing and calendar helpers that the player data and the meta-game share.
//
// Stored lists are flat strings: a map {3: 1, 7: 2} is "3_1,7_2," and a pair is "3_1". Day numbers
// count days since 0001-01-01 (day 0) in the proleptic Gregorian calendar on the local clock.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class Tools {
public:
    // Cuts the text at every character of `separators`; empty pieces are dropped. The text is read
    // up to its first NUL. Keeps no state between calls.
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // "k_v," pieces into the map (not cleared first; a later piece with the same key wins).
    // Pieces without both fields are skipped.
    static void praseString(const std::string& text, std::map<int, int>& out);
    // "a_b" into the pair; a text without both fields leaves the pair unchanged.
    static void praseString(const std::string& text, std::pair<int, int>& out);
    // The map text: "%d_%d," per entry in ascending key order; "" for the empty map.
    static std::string toString(const std::map<int, int>& values);

    // A field: optional white space, an optional sign and the digits that follow; 0 when the text
    // does not start with a number. Values beyond 32 bits saturate.
    static int readField(const std::string& text);

    // Today's day number from the engine's clock, in local time.
    static int getRealDays();
    // The day number of a date given as the C library's broken-down fields: years since 1900
    // (negative counts as 0), month 0..11, day of month 1..31.
    static int date2Days(int yearsSince1900, int month, int day);
    // The date of a day number, in the same fields.
    static void days2Date(int& yearsSince1900, int& month, int& day, int dayNumber);

    // "hh:mm:ss", "hh:mm" or "mm:ss" (colons left out on request); see the source for the rules.
    static std::string formatTime(int seconds, bool withHours, bool emptyWhenZero, bool withoutColons);

    static bool isLeapYear(int year);
    // Days before the first day of month 0..11 of the year.
    static int daysBeforeMonth(int year, int month);
};
