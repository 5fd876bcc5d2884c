#pragma once
// A published term in days: its first Monday (an odd week), its length in weeks
// and its holidays. Odd and even weeks follow the calendar weeks from the start,
// holidays or not.
#include <cstdint>
#include <vector>

namespace calendar {

struct Term {
    std::int64_t Start = 0;  // days since the epoch; a Monday
    std::int64_t Weeks = 0;
    std::vector<std::int64_t> Holidays;

    // The term's last day, the Sunday of its last week.
    std::int64_t lastDay() const { return Start + Weeks * 7 - 1; }
    // The week of a day counted from the start (0 the first, negative before it).
    std::int64_t weekIndex(std::int64_t day) const;
    // 0 for an odd week, 1 for an even one.
    int parity(std::int64_t day) const { return static_cast<int>(weekIndex(day) & 1); }
    // The Monday of the week a view shows first for `today`: today's week, or the
    // term's first week before the term begins.
    std::int64_t shownMonday(std::int64_t today) const;
};

}  // namespace calendar
