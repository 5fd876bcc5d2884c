/*
 * Converts between calendar dates and a signed count of days from 1970-01-01, and formats and
 * parses the text forms the timetable uses. The day count is the shared currency: the parsers
 * produce it, and the formatters go through civilFromDays to turn it back into a date. Negative
 * counts (dates before 1970) work because each division that could meet them uses floorDiv.
 */
#include "calendar/civil_date.hpp"

#include <charconv>
#include <cstdio>

namespace calendar {
namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Only ASCII digits pass, so signs and spaces are turned away before from_chars runs.
bool digits(std::string_view text, int& out) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), out);
    return true;
}

// The month must be 1 to 12, as parseIsoDate checks first, or the table index runs out of range.
unsigned daysInMonth(int year, unsigned month) {
    static constexpr unsigned DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Example: 1900 is not a leap year and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Floor division for day counts before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The era-based conversion: 400-year eras starting on March 1st.
std::int64_t daysFromCivil(CivilDate date) {
    // January and February count as months 11 and 12 of the previous year, so any leap day falls
    // last in the year.
    const std::int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.Month + 9) % 12;
    // This gives the days from March 1 to the month's first day. Example: 1970-01-01 has y=1969,
    // era=4, yoe=369, mp=10, doy=306 and doe=135080.
    const std::int64_t doy = (153 * mp + 2) / 5 + date.Day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For the trace above, 4·146097 + 135080 − 719468 =
    // 0, so 1970-01-01 is day 0.
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // This removes the extra leap days before dividing by 365. Example: day 0 gives z=719468,
    // era=4, doe=135080, then yoe=369, doy=306 and mp=10.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // From that trace: day 1, month 1, and year 369 + 1600 + 1 = 1970.
    return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int isoWeekday(std::int64_t days) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t w = (days % 7 + 7 + 3) % 7;
    return static_cast<int>(w) + 1;
}

std::optional<std::int64_t> parseIsoDate(std::string_view text) {
    // The length and dash checks reject "2026-9-7" and any text around the date.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (!digits(text.substr(0, 4), year) || !digits(text.substr(5, 2), month) || !digits(text.substr(8, 2), day)) {
        return std::nullopt;
    }
    // Example: "2024-02-29" passes and "2023-02-29" fails.
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, month)) {
        return std::nullopt;
    }
    return daysFromCivil({year, static_cast<unsigned>(month), static_cast<unsigned>(day)});
}

std::string isoDate(std::int64_t days) {
    const CivilDate d = civilFromDays(days);
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", d.Year, d.Month, d.Day);
    return out;
}

std::string compactDate(std::int64_t days) {
    const CivilDate d = civilFromDays(days);
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02u%02u", d.Year, d.Month, d.Day);
    return out;
}

std::optional<int> parseClockTime(std::string_view text) {
    const auto colon = text.find(':');
    // The hour must have one or two digits: "8:30" passes and "123:00" fails.
    if (colon == std::string_view::npos || colon == 0 || colon > 2) return std::nullopt;
    int hours = 0, minutes = 0, seconds = 0;
    if (!digits(text.substr(0, colon), hours)) return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    if (rest.size() == 5 && rest[2] == ':') {
        if (!digits(rest.substr(3), seconds)) return std::nullopt;
        rest = rest.substr(0, 2);
    }
    if (rest.size() != 2 || !digits(rest, minutes)) return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // Example: "08:30:15" gives 30615.
    return hours * 3600 + minutes * 60 + seconds;
}

std::string compactDateTime(std::int64_t days, int seconds) {
    // This handles seconds outside one day. Example: 90000 seconds on day d prints day d+1 with
    // T010000.
    days += floorDiv(seconds, SECONDS_PER_DAY);
    seconds = static_cast<int>(seconds - floorDiv(seconds, SECONDS_PER_DAY) * SECONDS_PER_DAY);
    char out[32];
    std::snprintf(out, sizeof out, "%sT%02d%02d%02d", compactDate(days).c_str(), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return out;
}

std::string utcStamp(std::int64_t epochSeconds) {
    const std::int64_t days = floorDiv(epochSeconds, SECONDS_PER_DAY);
    // Example: epoch −1 gives day −1 and 86399 seconds, so 19691231T235959Z.
    return compactDateTime(days, static_cast<int>(epochSeconds - days * SECONDS_PER_DAY)) + "Z";
}

}  // namespace calendar
