#pragma once
// The resource routes side by side: every difference between them is a field here.
//
//                 POST    UPDATE/PATCH  bare prefix,   remainder, GET        remainder, other
//                                       other method
// checked routes  create  update        empty reply    id check, record      id check, refusal
// attestation     (other) update        empty reply    id check, record      id check, refusal
// semester        (other) (other)       empty reply    weeks/ or id check    weeks/ or id check
// subjectofplan   create  update        empty reply    id >= 0, record       id >= 0, refusal
// classroom       create  update        empty reply    GetClassroom          refusal
// group           create  update        refusal        GetGroup              refusal
// specialty       create  update        id, refusal    id >= 0, record       id >= 0, refusal
// subject         create  update        empty reply    GetSubject            refusal
// groupschedule   create  update        empty reply    day/ or id check      day/ or id check
#include "api/dispatch.hpp"
#include "api/records.hpp"
#include "api/routes.hpp"

namespace api {

// The weekday sub-path of the group schedule route.
void scheduleDayPath(http::ResponseWriter& w, const http::Request& r);

namespace shapes {

using texts::NOT_GET;

inline constexpr RouteShape TEACHER{
    .prefix = "/api/teacher/", .create = CreateTeacher, .update = UpdateTeacher, .list = GetTeachers,
    .fetchId = GetTeacherById, .check = checkIdOf<Teacher, &Teachers>};

inline constexpr RouteShape BELLSCHEDULE{
    .prefix = "/api/bellschedule/", .create = CreateLesson, .update = UpdateLesson, .list = GetLessons,
    .fetchId = GetLessonById, .check = checkIdOf<Lesson, &Lessons>};

inline constexpr RouteShape STUDYPLAN{
    .prefix = "/api/studyplan/", .create = CreateStudyPlan, .update = UpdateStudyPlan, .list = GetStudyPlan,
    .fetchId = GetStudyPlanById, .check = checkIdOf<Studyplan, nullptr>};

inline constexpr RouteShape SUBJECTTYPE{
    .prefix = "/api/subjecttype/", .create = CreateSubjecttype, .update = UpdateSubjecttype,
    .list = GetSubjecttype, .fetchId = GetSubjecttypeById, .check = checkIdOf<Subjecttype, nullptr>};

inline constexpr RouteShape ATTESTATION{
    .prefix = "/api/attestation/", .update = UpdateAttestation, .list = GetAttestations,
    .fetchId = GetAttestationById, .check = checkIdOf<Attestation, &attestations>};

inline constexpr RouteShape SEMESTER{
    .prefix = "/api/semester/", .list = GetSemesters, .fetchId = GetSemesterById,
    .check = checkIdOf<Semester, &Semesters>, .subPath = "weeks/", .subPathHandler = GetSemestersByWeeks};

inline constexpr RouteShape SUBJECTOFPLAN{
    .prefix = "/api/subjectofplan/", .create = CreateSubjectofplan, .update = UpdateSubjectofplan,
    .list = GetSubjectofplan, .fetchId = GetSubjectofplanById};

inline constexpr RouteShape CLASSROOM{
    .prefix = "/api/classroom/", .create = CreateClassroom, .update = UpdateClassroom, .list = GetClassrooms,
    .idGet = Step::fetch, .idOther = Step::refuse, .fetch = GetClassroom};

inline constexpr RouteShape GROUP{
    .prefix = "/api/group/", .create = CreateGroup, .update = UpdateGroup, .list = GetGroups,
    .emptyOther = Step::refuse, .idGet = Step::fetch, .idOther = Step::refuse, .refusal = NOT_GET,
    .fetch = GetGroup};

inline constexpr RouteShape SPECIALTY{
    .prefix = "/api/specialty/", .create = CreateSpecialty, .update = UpdateSpecialty, .list = GetSpecialties,
    .emptyOther = Step::idRefuse, .refusal = NOT_GET, .fetchId = GetSpecialty};

inline constexpr RouteShape SUBJECT{
    .prefix = "/api/subject/", .create = CreateSubject, .update = UpdateSubject, .list = listAll<Subject>,
    .idGet = Step::fetch, .idOther = Step::refuse, .refusal = NOT_GET, .fetch = GetSubject};

inline constexpr RouteShape SCHEDULEOFGROUP{
    .prefix = "/api/groupschedule/", .create = CreateScheduleOfGroup, .update = UpdateScheduleOfGroup,
    .list = GetScheduleOfGroups, .fetchId = GetScheduleOfGroupById,
    .check = checkIdOf<Scheduleofgroup, &ScheduleOfGroups>, .subPath = "day/", .subPathHandler = scheduleDayPath};

}  // namespace shapes
}  // namespace api
