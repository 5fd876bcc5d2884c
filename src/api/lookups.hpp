#pragma once
// Lookups by an attribute other than the id: buildings, classrooms by name and by
// kind, the groups of a specialty, the semesters of a length, the subjects of a
// module, and the teaching load of a group or a teacher.
#include "api/call.hpp"

namespace api {

Outcome GetBuilding(const Call& c);             // "" lists all; otherwise the id as text
Outcome ClassroomByNumber(const Call& c);       // the remainder is the name
Outcome GetClassroomByComputer(const Call& c);  // "/api/classroom/computer" or ".../lecture"
Outcome GetGroupBySpecialty(const Call& c);     // no group gives null, not []
Outcome GetSemestersByWeeks(const Call& c);     // reached through the semester route
Outcome GetSubjectByModule(const Call& c);
Outcome LoadOfGroup(const Call& c);    // the remainder "group/<id>"
Outcome LoadOfTeacher(const Call& c);  // the remainder "teacher/<id>"
Outcome UnknownLoad(const Call& c);    // any other remainder

}  // namespace api
