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
    const auto specialty = readId(w, r, QUIET_ID, remainderOf(r.path, "/api/group/specialty/"));
    if (!specialty) return;
    // The database keeps only the specialty's groups, in its own order.
    auto groups = settings::DB.findWhere<Group>("id_specialty = ?", *specialty);
    if (!groups) return replyDatabaseError(w);
    replyListOrNull(w, *groups);
}

// Reached through the semester route, which has reported the request already.
// A path such as /api/semester/xweeks/5 holds no "/api/semester/weeks/" and so
// is read whole, and refused.
void GetSemestersByWeeks(W& w, const Req& r) {
    const auto weeks = readId(w, r, QUIET_ID, remainderOf(r.path, "/api/semester/weeks/"));
    if (!weeks) return;
    auto semesters = settings::DB.findWhere<Semester>("weeksquantity = ?", *weeks);
    if (!semesters) return replyDatabaseError(w);
    replyList(w, *semesters);
}

void GetSubjectByModule(W& w, const Req& r) {
    if (!isGet(r)) return;
    const auto module = readId(w, r, QUIET_ID, remainderOf(r.path, "/api/subject/module/"));
    if (!module) return;
    auto subjects = settings::DB.findWhere<Subject>("id_professionalmodule = ?", *module);
    if (!subjects) return replyDatabaseError(w);
    replyList(w, *subjects);
}

}  // namespace api
