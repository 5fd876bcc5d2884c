// The API's route table: every pattern with, for each method and remainder, what
// it logs, the access it needs and the one function that answers. A pattern's rows
// are tried in order; the first that takes the request's method and remainder
// serves it, so every pattern ends in a row for ANY method. The texts clients
// compare (create and update replies) stand above the table.
#include <string>

#include "api/audit_routes.hpp"
#include "api/availability.hpp"
#include "api/ical.hpp"
#include "api/lookups.hpp"
#include "api/management.hpp"
#include "api/resources.hpp"
#include "api/role_route.hpp"
#include "api/route.hpp"
#include "api/scheduleGenerator.hpp"
#include "api/scheduleOfGroup.hpp"
#include "api/scheduletemplate.hpp"
#include "api/versions.hpp"
#include "api/week.hpp"

namespace api {
namespace {

using namespace methods;
using texts::NO_MODULE_ROW;
using texts::NO_SUBJECT;
using texts::NOT_GET;
using texts::NOT_SUPPORTED;

constexpr Entry LOGGED_JSON = Entry::REPORTED_JSON;
constexpr Entry LOGGED = Entry::REPORTED;
constexpr Entry SILENT = Entry::SILENT;
constexpr Access READ = Access::READ;
constexpr Access WRITE = Access::WRITE;
constexpr Access ADMIN = Access::ADMIN;

// The replies of the create and update handlers, and how a body that cannot be
// read is reported.
constexpr WriteShape CREATE_LESSON{"error add new Lesson", "added new Lesson", Report::CONSOLE};
constexpr WriteShape CREATE_CLASSROOM{"error add new classroom", "added new classroom", Report::SHOW_ERROR};
constexpr WriteShape CREATE_GROUP{"error add new Group", "added new Group", Report::NONE};
constexpr WriteShape CREATE_SPECIALTY{"error add new Specialty", "added new Specialty", Report::CONSOLE};
constexpr WriteShape CREATE_STUDYPLAN{"error add new StudyPlan", "added new StudyPlan", Report::CONSOLE};
constexpr WriteShape CREATE_SUBJECT{"error add new Subject", "added new Subject", Report::CONSOLE};
constexpr WriteShape CREATE_SUBJECTOFPLAN{"error add new Subjectofplan", "added new Subjectofplan", Report::CONSOLE};
constexpr WriteShape CREATE_SUBJECTTYPE{"error add new Subjecttype", "added new Subjecttype", Report::CONSOLE};
constexpr WriteShape CREATE_TEACHER{"error add new teacher", "added new teacher", Report::CONSOLE};
constexpr WriteShape CREATE_SCHEDULEOFGROUP{"error add new ScheduleOfGroup", "added new ScheduleOfGroup",
                                            Report::CONSOLE};
// Both the module and the cycle endpoint answer a creation with the cycle's texts.
constexpr WriteShape CREATE_CYCLE{"error add new cycle", "added new cycle", Report::CONSOLE};

constexpr WriteShape UPDATE_ATTESTATION{"error update Attestation", "updated Attestation", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_LESSON{"error update Lesson", "updated Lesson", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_CLASSROOM{"error update Classroom", "Successfully updated Classroom", Report::CONSOLE};
constexpr WriteShape UPDATE_GROUP{"error update Group", "updated Group", Report::NONE};
constexpr WriteShape UPDATE_SPECIALTY{"error update specialty", "updated specialty", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_STUDYPLAN{"error update StudyPlan", "updated StudyPlan", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_SUBJECT{"error update subject", "updated subject", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_SUBJECTOFPLAN{"error update Subjectofplan", "updated Subjectofplan", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_SUBJECTTYPE{"error update subjecttype", "updated subjecttype", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_TEACHER{"error update teacher", "updated teacher", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_SCHEDULEOFGROUP{"error update ScheduleOfGroup", "updated ScheduleOfGroup",
                                            Report::SHOW_ERROR};
constexpr WriteShape UPDATE_MODULE{"error update module", "updated module", Report::SHOW_ERROR};
constexpr WriteShape UPDATE_CYCLE{"error update cycle", "updated cycle", Report::SHOW_ERROR};

// The created room as the console shows it: {7 30 true 2 214}
void showCreatedRoom(const Classroom& room) {
    consoleLine("{" + std::to_string(room.ID) + " " + std::to_string(room.Placequantity) + " " +
                (room.Iscomputer ? "true" : "false") + " " + std::to_string(room.IDBuilding) + " " + room.Name + "}");
}

// clang-format off
constexpr Route ROUTES[] = {
    // pattern                   methods   remainder        entry        access handler
    {"/api/teacher/",            GET,      endsWith("/availability"), LOGGED_JSON, READ, GetAvailability},
    {"/api/teacher/",            PUT,      endsWith("/availability"), LOGGED_JSON, WRITE, PutAvailability},
    {"/api/teacher/",            POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Teacher, CREATE_TEACHER>},
    {"/api/teacher/",            UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Teacher, UPDATE_TEACHER>},
    {"/api/teacher/",            GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Teacher>},
    {"/api/teacher/",            GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Teacher, CHECKED_ID>},
    {"/api/teacher/",            ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/teacher/",            ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Teacher, CHECKED_ID, NOT_SUPPORTED>},

    // Ids have no bound, so negative ids pass (and find no row).
    {"/api/classroom/",          POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Classroom, CREATE_CLASSROOM, showCreatedRoom>},
    {"/api/classroom/",          UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Classroom, UPDATE_CLASSROOM>},
    {"/api/classroom/",          GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Classroom>},
    {"/api/classroom/",          GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Classroom, ANY_NUMBER>},
    {"/api/classroom/",          ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/classroom/",          ANY,      SOME_REST,       LOGGED_JSON, READ,  refuse<NOT_SUPPORTED>},

    {"/api/classroom/computer",  GET,      ANY_REST,        LOGGED_JSON, READ,  GetClassroomByComputer},
    {"/api/classroom/computer",  ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},
    {"/api/classroom/lecture",   GET,      ANY_REST,        LOGGED_JSON, READ,  GetClassroomByComputer},
    {"/api/classroom/lecture",   ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},
    {"/api/classroom/name/",     GET,      ANY_REST,        LOGGED_JSON, READ,  ClassroomByNumber},
    {"/api/classroom/name/",     ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},

    // The table `group` is a reserved word in SQL; the database layer quotes it.
    {"/api/group/",              POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Group, CREATE_GROUP>},
    {"/api/group/",              UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Group, UPDATE_GROUP>},
    {"/api/group/",              GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Group>},
    {"/api/group/",              GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Group, QUIET_ID>},
    {"/api/group/",              ANY,      ANY_REST,        LOGGED_JSON, READ,  refuse<NOT_GET>},

    {"/api/group/specialty/",    GET,      ANY_REST,        LOGGED_JSON, READ,  GetGroupBySpecialty},
    {"/api/group/specialty/",    ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},

    // The described generator: no Content-Type, the JSON text goes out sniffed.
    {"/api/schedule/generate",   GET,      ANY_REST,        LOGGED,      READ,  Generate},
    {"/api/schedule/generate",   ANY,      ANY_REST,        LOGGED,      READ,  nothing},
    {"/api/schedule/week",       GET|HEAD, ANY_REST,        LOGGED_JSON, READ,  GetWeek},
    {"/api/schedule/week",       ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},
    // Kept timetables: every reply is JSON but the workbook; other methods and paths get 404.
    {"/api/schedule/versions",   POST,     ANY_REST,        LOGGED_JSON, WRITE, CreateVersion},
    {"/api/schedule/versions",   GET|HEAD, ANY_REST,        LOGGED_JSON, READ,  ListVersions},
    {"/api/schedule/versions",   ANY,      ANY_REST,        LOGGED_JSON, READ,  NoSuchVersionRoute},
    {"/api/schedule/versions/",  GET|HEAD, endsWith("/workbook"), LOGGED, READ, GetVersionWorkbook},
    {"/api/schedule/versions/",  POST,     endsWith("/publish"), LOGGED_JSON, ADMIN, PublishVersion},
    {"/api/schedule/versions/",  POST,     endsWith("/edits"),   LOGGED_JSON, WRITE, EditVersion},
    {"/api/schedule/versions/",  POST,     endsWith("/replan"),  LOGGED_JSON, WRITE, ReplanVersion},
    {"/api/schedule/versions/",  GET|HEAD, holds("/diff/"),      LOGGED_JSON, READ,  DiffVersions},
    {"/api/schedule/versions/",  GET|HEAD, SOME_REST,       LOGGED_JSON, READ,  GetVersion},
    {"/api/schedule/versions/",  ANY,      ANY_REST,        LOGGED_JSON, READ,  NoSuchVersionRoute},
    {"/api/schedule/published",  GET|HEAD, ANY_REST,        LOGGED_JSON, READ,  GetPublished},
    {"/api/schedule/published",  ANY,      ANY_REST,        LOGGED_JSON, READ,  NoSuchVersionRoute},
    // The workbook names its own type; its errors are JSON.
    {"/api/schedule/workbook",   GET|HEAD, ANY_REST,        LOGGED,      READ,  GetWeekWorkbook},
    {"/api/schedule/workbook",   ANY,      ANY_REST,        LOGGED,      READ,  nothing},

    {"/api/subject/module/",     GET,      ANY_REST,        LOGGED_JSON, READ,  GetSubjectByModule},
    {"/api/subject/module/",     ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},

    // A fetch of a row that does not exist is an error here, not the all-zero record.
    {"/api/subject/",            POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Subject, CREATE_SUBJECT>},
    {"/api/subject/",            UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Subject, UPDATE_SUBJECT>},
    {"/api/subject/",            GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Subject>},
    {"/api/subject/",            GET,      SOME_REST,       LOGGED_JSON, READ,  fetchOrRefuse<Subject, ANY_NUMBER, NO_SUBJECT>},
    {"/api/subject/",            ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/subject/",            ANY,      SOME_REST,       LOGGED_JSON, READ,  refuse<NOT_GET>},

    // Professional modules and cycles: one shape, the cycle's creation texts for both.
    {"/api/module/",             POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Professionalmodule, CREATE_CYCLE>},
    {"/api/module/",             UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Professionalmodule, UPDATE_MODULE>},
    {"/api/module/",             GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Professionalmodule>},
    {"/api/module/",             GET,      SOME_REST,       LOGGED_JSON, READ,  fetchOrRefuse<Professionalmodule, ANY_NUMBER, NO_MODULE_ROW>},
    {"/api/module/",             ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},
    {"/api/cycle/",              POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Cycle, CREATE_CYCLE>},
    {"/api/cycle/",              UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Cycle, UPDATE_CYCLE>},
    {"/api/cycle/",              GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Cycle>},
    {"/api/cycle/",              GET,      SOME_REST,       LOGGED_JSON, READ,  fetchOrRefuse<Cycle, ANY_NUMBER, NO_MODULE_ROW>},
    {"/api/cycle/",              ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},

    // Every request but a GET of the bare prefix has its remainder read as an id,
    // so other methods on the bare prefix fail to parse.
    {"/api/specialty/",          POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Specialty, CREATE_SPECIALTY>},
    {"/api/specialty/",          UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Specialty, UPDATE_SPECIALTY>},
    {"/api/specialty/",          GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Specialty>},
    {"/api/specialty/",          GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Specialty, PLAIN_ID>},
    {"/api/specialty/",          ANY,      ANY_REST,        LOGGED_JSON, READ,  refuseAfterId<Specialty, PLAIN_ID, NOT_GET>},

    {"/api/building/",           ANY,      ANY_REST,        LOGGED_JSON, READ,  GetBuilding},

    // The weekday path answers every method but the writes, before any id is read.
    {"/api/groupschedule/",      POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Scheduleofgroup, CREATE_SCHEDULEOFGROUP>},
    {"/api/groupschedule/",      UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Scheduleofgroup, UPDATE_SCHEDULEOFGROUP>},
    {"/api/groupschedule/",      ANY,      holds("day/"),   LOGGED_JSON, READ,  GetScheduleByDay},
    {"/api/groupschedule/",      GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Scheduleofgroup>},
    {"/api/groupschedule/",      GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Scheduleofgroup, CHECKED_ID>},
    {"/api/groupschedule/",      ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/groupschedule/",      ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Scheduleofgroup, CHECKED_ID, NOT_SUPPORTED>},

    {"/api/bellschedule/",       POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Lesson, CREATE_LESSON>},
    {"/api/bellschedule/",       UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Lesson, UPDATE_LESSON>},
    {"/api/bellschedule/",       GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Lesson>},
    {"/api/bellschedule/",       GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Lesson, CHECKED_ID>},
    {"/api/bellschedule/",       ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/bellschedule/",       ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Lesson, CHECKED_ID, NOT_SUPPORTED>},

    // No create: POST is served like any other method that is not GET.
    {"/api/attestation/",        UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Attestation, UPDATE_ATTESTATION>},
    {"/api/attestation/",        GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Attestation>},
    {"/api/attestation/",        GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Attestation, CHECKED_ID>},
    {"/api/attestation/",        ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/attestation/",        ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Attestation, CHECKED_ID, NOT_SUPPORTED>},

    // No writes; a remainder holding "weeks/" is the weeks lookup, for every method.
    {"/api/semester/",           ANY,      holds("weeks/"), LOGGED_JSON, READ,  GetSemestersByWeeks},
    {"/api/semester/",           GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Semester>},
    {"/api/semester/",           GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Semester, CHECKED_ID>},
    {"/api/semester/",           ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/semester/",           ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Semester, CHECKED_ID, NOT_SUPPORTED>},

    {"/api/studyplan/",          POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Studyplan, CREATE_STUDYPLAN>},
    {"/api/studyplan/",          UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Studyplan, UPDATE_STUDYPLAN>},
    {"/api/studyplan/",          GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Studyplan>},
    {"/api/studyplan/",          GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Studyplan, CHECKED_ID>},
    {"/api/studyplan/",          ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/studyplan/",          ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Studyplan, CHECKED_ID, NOT_SUPPORTED>},

    // Ids are only refused when negative; there is no upper bound.
    {"/api/subjectofplan/",      POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Subjectofplan, CREATE_SUBJECTOFPLAN>},
    {"/api/subjectofplan/",      UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Subjectofplan, UPDATE_SUBJECTOFPLAN>},
    {"/api/subjectofplan/",      GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Subjectofplan>},
    {"/api/subjectofplan/",      GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Subjectofplan, PLAIN_ID>},
    {"/api/subjectofplan/",      ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/subjectofplan/",      ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Subjectofplan, PLAIN_ID, NOT_SUPPORTED>},

    {"/api/subjecttype/",        POST,     ANY_REST,        LOGGED_JSON, WRITE, create<Subjecttype, CREATE_SUBJECTTYPE>},
    {"/api/subjecttype/",        UPDATES,  ANY_REST,        LOGGED_JSON, WRITE, update<Subjecttype, UPDATE_SUBJECTTYPE>},
    {"/api/subjecttype/",        GET,      EMPTY_REST,      LOGGED_JSON, READ,  listAll<Subjecttype>},
    {"/api/subjecttype/",        GET,      SOME_REST,       LOGGED_JSON, READ,  fetch<Subjecttype, CHECKED_ID>},
    {"/api/subjecttype/",        ANY,      EMPTY_REST,      LOGGED_JSON, READ,  nothing},
    {"/api/subjecttype/",        ANY,      SOME_REST,       LOGGED_JSON, READ,  refuseAfterId<Subjecttype, CHECKED_ID, NOT_SUPPORTED>},

    // The export: every method alike, not reported, no content type.
    {"/api/getteachers",         ANY,      ANY_REST,        SILENT,      READ,  GetDataTeachers},
    {"/api/getgroups/",          ANY,      ANY_REST,        SILENT,      READ,  GetDataGroups},

    // Calendar feeds of the published timetable (text/calendar; errors are JSON).
    {"/api/ical/",               GET|HEAD, startsWith("group/"),   LOGGED, READ, GroupFeed},
    {"/api/ical/",               GET|HEAD, startsWith("teacher/"), LOGGED, READ, TeacherFeed},
    {"/api/ical/",               GET|HEAD, ANY_REST,        LOGGED,      READ,  UnknownFeed},
    {"/api/ical/",               ANY,      ANY_REST,        LOGGED,      READ,  nothing},

    // The teaching load of a group or a teacher, for their cards.
    {"/api/load/",               GET,      startsWith("group/"),   LOGGED_JSON, READ, LoadOfGroup},
    {"/api/load/",               GET,      startsWith("teacher/"), LOGGED_JSON, READ, LoadOfTeacher},
    {"/api/load/",               GET,      ANY_REST,        LOGGED_JSON, READ,  UnknownLoad},
    {"/api/load/",               ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},

    // What the presented token may do, for the pages.
    {"/api/role",                GET|HEAD, ANY_REST,        LOGGED_JSON, READ,  GetRole},
    {"/api/role",                ANY,      ANY_REST,        LOGGED_JSON, READ,  nothing},
    // The audit trail and its undo: an admin's, under any access rule but off.
    {"/api/audit",               GET,      ANY_REST,        LOGGED_JSON, ADMIN, GetAudit},
    {"/api/audit",               ANY,      ANY_REST,        LOGGED_JSON, ADMIN, nothing},
    {"/api/audit/",              POST,     endsWith("/undo"), LOGGED_JSON, ADMIN, UndoAudit},
    {"/api/audit/",              ANY,      ANY_REST,        LOGGED_JSON, ADMIN, nothing},
};
// clang-format on

}  // namespace

std::span<const Route> apiRoutes() { return ROUTES; }

}  // namespace api
