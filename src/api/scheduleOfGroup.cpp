// The group schedule route: "/api/groupschedule/", over the lessons of the
// groups' days (ids bounded by the table), plus the days of one weekday under
// "day/<weekday>".
#include <algorithm>
#include <array>
#include <string>

#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {
namespace {

constexpr std::string_view PREFIX = "/api/groupschedule/";

// Day names are stored in lower case; Sunday has no lessons.
constexpr std::array<std::string_view, 6> WEEKDAYS{"monday", "tuesday", "wednesday", "thursday", "friday",
                                                   "saturday"};

// Whatever is left once the first "day/" is taken out must be a weekday name
// exactly: "xday/friday" leaves "xfriday", "day/monday/" leaves "monday/".
void scheduleDayPath(W& w, const Req& r) {
    const std::string name = remainderOf(remainderOf(r.path, PREFIX), "day/");
    if (std::find(WEEKDAYS.begin(), WEEKDAYS.end(), name) == WEEKDAYS.end()) {
        return replyError(w, texts::UNDEFINED_DAY);
    }
    GetScheduleByDay(w, r, name);
}

}  // namespace

void ScheduleOfGroupRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Scheduleofgroup> ROUTE{.prefix = PREFIX,
                                                          .create = &writes::CREATE_SCHEDULEOFGROUP,
                                                          .update = &writes::UPDATE_SCHEDULEOFGROUP,
                                                          .id = {.bounded = true},
                                                          .subPath = "day/",
                                                          .subPathHandler = scheduleDayPath};
    serveResource(w, r, ROUTE);
}

void GetScheduleByDay(W& w, const Req&, std::string_view weekday) {
    auto days = settings::DB.findWhere<Schedule>("weekday = ?", weekday);
    if (!days) return replyDatabaseError(w);
    replyList(w, *days);
}

}  // namespace api
