#pragma once
// Every handler of the JSON API, as the route table registers them and as the
// routes hand requests on to each other.
#include <cstdint>
#include <string_view>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace api {

using W = http::ResponseWriter;
using Req = http::Request;

// Resource routes: route, list, by id, create, update.
void AttestationRoute(W& w, const Req& r);
void GetAttestations(W& w, const Req& r);
void GetAttestationById(W& w, const Req& r, std::int64_t id);
void UpdateAttestation(W& w, const Req& r);

void BellScheduleRoute(W& w, const Req& r);
void GetLessons(W& w, const Req& r);
void GetLessonById(W& w, const Req& r, std::int64_t id);
void CreateLesson(W& w, const Req& r);
void UpdateLesson(W& w, const Req& r);

void ClassroomRoute(W& w, const Req& r);
void GetClassrooms(W& w, const Req& r);
void GetClassroom(W& w, const Req& r);
void CreateClassroom(W& w, const Req& r);
void UpdateClassroom(W& w, const Req& r);

void GroupRoute(W& w, const Req& r);
void GetGroups(W& w, const Req& r);
void GetGroup(W& w, const Req& r);
void CreateGroup(W& w, const Req& r);
void UpdateGroup(W& w, const Req& r);

void SemesterRoute(W& w, const Req& r);
void GetSemesters(W& w, const Req& r);
void GetSemesterById(W& w, const Req& r, std::int64_t id);

void SpecialtyRoute(W& w, const Req& r);
void GetSpecialties(W& w, const Req& r);
void GetSpecialty(W& w, const Req& r, std::int64_t id);
void CreateSpecialty(W& w, const Req& r);
void UpdateSpecialty(W& w, const Req& r);

void StudyplanRoute(W& w, const Req& r);
void GetStudyPlan(W& w, const Req& r);
void GetStudyPlanById(W& w, const Req& r, std::int64_t id);
void CreateStudyPlan(W& w, const Req& r);
void UpdateStudyPlan(W& w, const Req& r);

void SubjectRoute(W& w, const Req& r);
void GetSubject(W& w, const Req& r);
void CreateSubject(W& w, const Req& r);
void UpdateSubject(W& w, const Req& r);

void SubjectofplanRoute(W& w, const Req& r);
void GetSubjectofplan(W& w, const Req& r);
void GetSubjectofplanById(W& w, const Req& r, std::int64_t id);
void CreateSubjectofplan(W& w, const Req& r);
void UpdateSubjectofplan(W& w, const Req& r);

void SubjecttypeRoute(W& w, const Req& r);
void GetSubjecttype(W& w, const Req& r);
void GetSubjecttypeById(W& w, const Req& r, std::int64_t id);
void CreateSubjecttype(W& w, const Req& r);
void UpdateSubjecttype(W& w, const Req& r);

void TeacherRoute(W& w, const Req& r);
void GetTeachers(W& w, const Req& r);
void GetTeacherById(W& w, const Req& r, std::int64_t id);
void CreateTeacher(W& w, const Req& r);
void UpdateTeacher(W& w, const Req& r);

// Lookups.
void GetBuilding(W& w, const Req& r);
void ClassroomByNumber(W& w, const Req& r);
void GetClassroomByComputer(W& w, const Req& r);
void GetGroupBySpecialty(W& w, const Req& r);
void GetSemestersByWeeks(W& w, const Req& r);  // reached through SemesterRoute
void GetSubjectByModule(W& w, const Req& r);

// Professional modules and cycles.
void ModuleApi(W& w, const Req& r);
void CycleApi(W& w, const Req& r);

// The lessons of the groups' day schedules.
void ScheduleOfGroupRoute(W& w, const Req& r);
void GetScheduleOfGroups(W& w, const Req& r);
void GetScheduleOfGroupById(W& w, const Req& r, std::int64_t id);
void CreateScheduleOfGroup(W& w, const Req& r);
void UpdateScheduleOfGroup(W& w, const Req& r);
void GetScheduleByDay(W& w, const Req& r, std::string_view weekday);

// The export of teachers and the groups' subjects as the generator's records.
void GetDataTeachers(W& w, const Req& r);
void GetDataGroups(W& w, const Req& r);

}  // namespace api
