// The subject-of-plan route: "/api/subjectofplan/". Its ids are only refused
// when negative; there is no upper bound.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjectofplanRoute(W& w, const Req& r) { dispatch(w, r, shapes::SUBJECTOFPLAN); }

void GetSubjectofplan(W& w, const Req&) { replyAll<Subjectofplan>(w); }

void GetSubjectofplanById(W& w, const Req&, std::int64_t id) { replyWhereId<Subjectofplan>(w, id); }

void CreateSubjectofplan(W& w, const Req& r) { createFromBody<Subjectofplan>(w, r, writes::CREATE_SUBJECTOFPLAN); }

void UpdateSubjectofplan(W& w, const Req& r) { updateFromBody<Subjectofplan>(w, r, writes::UPDATE_SUBJECTOFPLAN); }

}  // namespace api
