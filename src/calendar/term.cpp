/*
 * Counts whole weeks from the term's starting Monday using floor division, so the days before the
 * start fall in negative weeks, for example Start-1 in week -1 and Start-8 in week -2.
 */
#include "calendar/term.hpp"

namespace calendar {

std::int64_t Term::weekIndex(std::int64_t day) const {
    const std::int64_t diff = day - Start;
    return diff >= 0 ? diff / 7 : -((-diff + 6) / 7);
}

std::int64_t Term::shownMonday(std::int64_t today) const {
    if (today < Start) return Start;
    return Start + weekIndex(today) * 7;
}

}  // namespace calendar
