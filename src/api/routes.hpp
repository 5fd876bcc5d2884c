#pragma once
// Every handler of the JSON API, as the route table registers them and as the
// routes hand requests on to each other.
#include <string_view>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace api {

using W = http::ResponseWriter;
using Req = http::Request;

// Resource routes, each built by serveResource from its resource's file.
void AttestationRoute(W& w, const Req& r);
void BellScheduleRoute(W& w, const Req& r);
void ClassroomRoute(W& w, const Req& r);
void GroupRoute(W& w, const Req& r);
void SemesterRoute(W& w, const Req& r);
void SpecialtyRoute(W& w, const Req& r);
void StudyplanRoute(W& w, const Req& r);
void SubjectRoute(W& w, const Req& r);
void SubjectofplanRoute(W& w, const Req& r);
void SubjecttypeRoute(W& w, const Req& r);
void TeacherRoute(W& w, const Req& r);
void ScheduleOfGroupRoute(W& w, const Req& r);
void ModuleApi(W& w, const Req& r);  // professional modules
void CycleApi(W& w, const Req& r);

// Lookups.
void GetBuilding(W& w, const Req& r);
void ClassroomByNumber(W& w, const Req& r);
void GetClassroomByComputer(W& w, const Req& r);
void GetGroupBySpecialty(W& w, const Req& r);
void GetSemestersByWeeks(W& w, const Req& r);  // reached through SemesterRoute
void GetSubjectByModule(W& w, const Req& r);

// The days of one weekday (reached through ScheduleOfGroupRoute).
void GetScheduleByDay(W& w, const Req& r, std::string_view weekday);

// The export of teachers and the groups' subjects as the generator's records.
void GetDataTeachers(W& w, const Req& r);
void GetDataGroups(W& w, const Req& r);

}  // namespace api
