#pragma once
// The weekday path of the group schedule route: "/api/groupschedule/day/<weekday>"
// lists the days (Schedule rows) that fall on the weekday. The route's other rows
// are the shared record handlers (route_table.cpp).
#include "api/call.hpp"

namespace api {

// Whatever is left once the first "day/" is taken out of the remainder must be
// a weekday name exactly (lower case, Monday to Saturday).
Outcome GetScheduleByDay(const Call& c);

}  // namespace api
