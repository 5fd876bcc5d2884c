// The group schedule route: "/api/groupschedule/", over the lessons of the
// groups' days, plus the days of one weekday under "day/<weekday>".
#include <algorithm>
#include <array>
#include <string>

#include "api/request_words.hpp"
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {
namespace {

// Day names are stored in lower case; Sunday has no lessons.
constexpr std::array<std::string_view, 6> WEEKDAYS{"monday", "tuesday", "wednesday", "thursday", "friday",
                                                   "saturday"};

}  // namespace

void ScheduleOfGroupRoute(W& w, const Req& r) { dispatch(w, r, shapes::SCHEDULEOFGROUP); }

// Whatever is left once the first "day/" is taken out must be a weekday name
// exactly: "xday/friday" leaves "xfriday", "day/monday/" leaves "monday/".
void scheduleDayPath(W& w, const Req& r) {
    const std::string name = remainderOf(remainderOf(r.path, shapes::SCHEDULEOFGROUP.prefix), "day/");
    if (std::find(WEEKDAYS.begin(), WEEKDAYS.end(), name) == WEEKDAYS.end()) {
        return replyError(w, texts::UNDEFINED_DAY);
    }
    GetScheduleByDay(w, r, name);
}

void GetScheduleOfGroups(W& w, const Req&) { replyAll<Scheduleofgroup>(w); }

void GetScheduleOfGroupById(W& w, const Req&, std::int64_t id) {
    replyCheckedId<Scheduleofgroup>(w, id, &ScheduleOfGroups);
}

void CreateScheduleOfGroup(W& w, const Req& r) {
    createFromBody<Scheduleofgroup>(w, r, writes::CREATE_SCHEDULEOFGROUP);
}

void UpdateScheduleOfGroup(W& w, const Req& r) {
    updateFromBody<Scheduleofgroup>(w, r, writes::UPDATE_SCHEDULEOFGROUP);
}

void GetScheduleByDay(W& w, const Req&, std::string_view weekday) {
    auto days = settings::DB.findWhere<Schedule>("weekday = ?", weekday);
    if (!days) return replyDatabaseError(w);
    replyList(w, *days);
}

}  // namespace api
