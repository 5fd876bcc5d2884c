/*
 * Formats a time_t as the fixed-width GMT date used in HTTP headers, and parses it back from that
 * form, the RFC 850 form with a two-digit year or the asctime form. Parsing tries one sscanf
 * pattern per form in turn. Each pattern must consume the whole text and find a listed weekday
 * name. toTime then range-checks the fields and converts them with timegm, so the result is a UTC
 * time_t.
 */
#include "http/http_date.hpp"

#include <array>
#include <cstdio>
#include <cstring>

namespace http {
namespace {

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Exact, case-sensitive match against the three-letter names; anything else gives -1, which toTime
// rejects through its month < 0 test.
int monthIndex(const char* name) {
    for (int i = 0; i < 12; ++i) {
        if (std::strcmp(name, kMonths[i]) == 0) return i;
    }
    return -1;
}

template <std::size_t N>
bool isOneOf(const char* name, const std::array<const char*, N>& names) {
    for (const char* n : names) {
        if (std::strcmp(name, n) == 0) return true;
    }
    return false;
}

std::optional<std::time_t> toTime(int year, int month, int day, int hour, int minute, int second) {
    // Only upper bounds are checked on the clock fields; second may be 60 to allow a leap second.
    if (month < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return ::timegm(&tm);
}

}  // namespace

std::string formatHttpDate(std::time_t t) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<std::time_t> parseHttpDate(std::string_view text) {
    // Longer text is refused before it is copied; the copy gives sscanf a NUL-terminated string.
    if (text.size() > 64) return std::nullopt;
    std::string s(text);
    char day[16] = {}, month[4] = {}, zone[8] = {};
    // used receives %n, the count of characters consumed, which sscanf leaves out of its return
    // value. It is reset before each form so an earlier partial match cannot leave a count behind.
    int d = 0, y = 0, hh = 0, mm = 0, ss = 0, used = 0;
    // "Mon, 02 Jan 2006 15:04:05 GMT"
    if (std::sscanf(s.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", day, &d, month, &y, &hh, &mm,
                    &ss, &used) == 7 &&
        used == static_cast<int>(s.size()) && isOneOf(day, kDays)) {
        return toTime(y, monthIndex(month), d, hh, mm, ss);
    }
    // "Monday, 02-Jan-06 15:04:05 GMT"
    used = 0;
    if (std::sscanf(s.c_str(), "%9[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d %7[A-Z]%n", day, &d, month, &y, &hh,
                    &mm, &ss, zone, &used) == 8 &&
        used == static_cast<int>(s.size()) && isOneOf(day, kLongDays)) {
        // Two-digit years pivot at 69: "06" gives 2006 and "85" gives 1985.
        return toTime(y < 69 ? 2000 + y : 1900 + y, monthIndex(month), d, hh, mm, ss);
    }
    // "Mon Jan  2 15:04:05 2006"
    used = 0;
    if (std::sscanf(s.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", day, month, &d, &hh, &mm, &ss, &y,
                    &used) == 7 &&
        used == static_cast<int>(s.size()) && isOneOf(day, kDays)) {
        return toTime(y, monthIndex(month), d, hh, mm, ss);
    }
    return std::nullopt;
}

}  // namespace http
