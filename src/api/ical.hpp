#pragma once
// The calendar feeds of the published timetable: /api/ical/group/ID.ics and
// /api/ical/teacher/ID.ics (text/calendar), in the zone set at start-up.
#include "api/call.hpp"
#include "calendar/tzif.hpp"

namespace api {

// The zone of the feeds and the views; UTC until start-up sets it.
void setTimetableZone(calendar::Zone zone);
const calendar::Zone& timetableZone();

Outcome GroupFeed(const Call& c);
Outcome TeacherFeed(const Call& c);
// Any other path below /api/ical/: 404.
Outcome UnknownFeed(const Call& c);

}  // namespace api
