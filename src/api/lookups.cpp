// Lookups by an attribute other than the id: classrooms by name and by kind,
// the groups of a specialty, the semesters of a length, the subjects of a module.
#include <string>
#include <vector>

#include "api/resource_route.hpp"
#include "api/routes.hpp"

namespace api {
namespace {

// The lookups answer GET only; any other method gets the empty reply.
bool isGet(const Req& r) { return verbOf(r.method) == Verb::get; }

}  // namespace

void ClassroomByNumber(W& w, const Req& r) {
    if (!isGet(r)) return;
    auto room = settings::DB.firstWhere<Classroom>("name = ?", remainderOf(r.path, "/api/classroom/name/"));
    if (!room) return replyDatabaseError(w);
    replyRecord(w, *room);
}

// Registered on "/api/classroom/computer" and "/api/classroom/lecture" exactly.
void GetClassroomByComputer(W& w, const Req& r) {
    if (!isGet(r)) return;
    const std::string kind = remainderOf(r.path, "/api/classroom/");
    if (kind != "computer" && kind != "lecture") return;
    auto rooms = settings::DB.findWhere<Classroom>("iscomputer = ?", kind == "computer");
    if (!rooms) return replyDatabaseError(w);
    replyList(w, *rooms);
}

// No group of the specialty gives null, not [].
void GetGroupBySpecialty(W& w, const Req& r) {
    if (!isGet(r)) return;
    // The database keeps only the specialty's groups, in its own order.
    replyRowsOfId<Group>(w, r, remainderOf(r.path, "/api/group/specialty/"), "id_specialty = ?", true);
}

// Reached through the semester route, which has reported the request already.
// A path such as /api/semester/xweeks/5 holds no "/api/semester/weeks/" and so
// is read whole, and refused.
void GetSemestersByWeeks(W& w, const Req& r) {
    replyRowsOfId<Semester>(w, r, remainderOf(r.path, "/api/semester/weeks/"), "weeksquantity = ?");
}

void GetSubjectByModule(W& w, const Req& r) {
    if (!isGet(r)) return;
    replyRowsOfId<Subject>(w, r, remainderOf(r.path, "/api/subject/module/"), "id_professionalmodule = ?");
}

}  // namespace api
