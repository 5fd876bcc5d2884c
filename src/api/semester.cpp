// The semester route: "/api/semester/". It neither creates nor updates; a
// remainder holding "weeks/" goes to the weeks lookup.
#include "api/route_shapes.hpp"

namespace api {

void SemesterRoute(W& w, const Req& r) { dispatch(w, r, shapes::SEMESTER); }

void GetSemesters(W& w, const Req&) { replyAll<Semester>(w); }

void GetSemesterById(W& w, const Req&, std::int64_t id) { replyCheckedId<Semester>(w, id, &Semesters); }

}  // namespace api
