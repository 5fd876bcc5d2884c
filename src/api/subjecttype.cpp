// The subject type route: "/api/subjecttype/". Its id check keeps no state.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjecttypeRoute(W& w, const Req& r) { dispatch(w, r, shapes::SUBJECTTYPE); }

void GetSubjecttype(W& w, const Req&) { replyAll<Subjecttype>(w); }

void GetSubjecttypeById(W& w, const Req&, std::int64_t id) { replyCheckedId<Subjecttype>(w, id, nullptr); }

void CreateSubjecttype(W& w, const Req& r) { createFromBody<Subjecttype>(w, r, writes::CREATE_SUBJECTTYPE); }

void UpdateSubjecttype(W& w, const Req& r) { updateFromBody<Subjecttype>(w, r, writes::UPDATE_SUBJECTTYPE); }

}  // namespace api
