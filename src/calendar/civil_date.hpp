#pragma once
// Calendar dates as a count of days since 1970-01-01, and their text forms.
// The timetable works in whole days and wall-clock times; these are the few
// conversions it needs, proleptic Gregorian throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calendar {

struct CivilDate {
    int Year = 1970;
    unsigned Month = 1, Day = 1;
};

// Days since 1970-01-01 of a date, and back.
std::int64_t daysFromCivil(CivilDate date);
CivilDate civilFromDays(std::int64_t days);

// 1 = Monday … 7 = Sunday.
int isoWeekday(std::int64_t days);

// "YYYY-MM-DD" read strictly (a real date, nothing around it); nullopt otherwise.
std::optional<std::int64_t> parseIsoDate(std::string_view text);
std::string isoDate(std::int64_t days);        // 2026-09-07
std::string compactDate(std::int64_t days);    // 20260907

// "H:MM", "HH:MM" or "HH:MM:SS" as seconds after midnight; nullopt when not a time of day.
std::optional<int> parseClockTime(std::string_view text);

// A moment as 20260907T083000 (no zone) from days and seconds into the day.
std::string compactDateTime(std::int64_t days, int seconds);
// A UTC moment (seconds since the epoch) as 20260907T083000Z.
std::string utcStamp(std::int64_t epochSeconds);

}  // namespace calendar
