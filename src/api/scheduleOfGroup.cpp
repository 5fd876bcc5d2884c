// The days of one weekday, for the group schedule route.
#include "api/scheduleOfGroup.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "api/request_words.hpp"
#include "api/resources.hpp"

namespace api {
namespace {

// Day names are stored in lower case; Sunday has no lessons.
constexpr std::array<std::string_view, 6> WEEKDAYS{"monday", "tuesday", "wednesday", "thursday", "friday",
                                                   "saturday"};

}  // namespace

// "xday/friday" leaves "xfriday", "day/monday/" leaves "monday/": both refused.
Outcome GetScheduleByDay(const Call& c) {
    const std::string name = remainderOf(c.remainder, "day/");
    if (std::find(WEEKDAYS.begin(), WEEKDAYS.end(), name) == WEEKDAYS.end()) return refusal(texts::UNDEFINED_DAY);
    return listOf(c.repository.daysOnWeekday(name));
}

}  // namespace api
