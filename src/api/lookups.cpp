// The lookup handlers: each reads its argument from the path and answers with
// the rows one typed query gives.
#include "api/lookups.hpp"

#include <string>

#include "api/resources.hpp"

namespace api {

Outcome GetBuilding(const Call& c) {
    if (c.remainder.empty()) return listAll<Building>(c);
    auto building = c.repository.buildingById(c.remainder);
    if (!building) return databaseError();
    return recordReply(*building);
}

Outcome ClassroomByNumber(const Call& c) {
    auto room = c.repository.classroomByName(c.remainder);
    if (!room) return databaseError();
    return recordReply(*room);
}

// Registered on "/api/classroom/computer" and "/api/classroom/lecture" exactly.
Outcome GetClassroomByComputer(const Call& c) {
    const std::string kind = remainderOf(c.request.path, "/api/classroom/");
    if (kind != "computer" && kind != "lecture") return emptyReply();
    return listOf(c.repository.classroomsByKind(kind == "computer"));
}

Outcome GetGroupBySpecialty(const Call& c) {
    const auto id = readId(c.remainder, QUIET_ID);
    if (!id) return id.error();
    auto groups = c.repository.groupsOfSpecialty(*id);
    if (!groups) return databaseError();
    return listOrNullReply(*groups);
}

// A path such as /api/semester/xweeks/5 holds no "/api/semester/weeks/" and so
// is read whole, and refused.
Outcome GetSemestersByWeeks(const Call& c) {
    return rowsOfId(c, remainderOf(c.request.path, "/api/semester/weeks/"), &Repository::semestersOfWeeks);
}

Outcome GetSubjectByModule(const Call& c) { return rowsOfId(c, c.remainder, &Repository::subjectsOfModule); }

Outcome LoadOfGroup(const Call& c) {
    return rowsOfId(c, std::string_view(c.remainder).substr(std::string_view("group/").size()),
                    &Repository::loadOfGroup);
}

Outcome LoadOfTeacher(const Call& c) {
    return rowsOfId(c, std::string_view(c.remainder).substr(std::string_view("teacher/").size()),
                    &Repository::loadOfTeacher);
}

Outcome UnknownLoad(const Call&) { return refusal(texts::UNKNOWN_LOAD); }

}  // namespace api
