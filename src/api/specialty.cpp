// The specialty route: "/api/specialty/". The route reads every remainder that
// is not a GET of the bare prefix as an id, so other methods there fail to parse.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SpecialtyRoute(W& w, const Req& r) { dispatch(w, r, shapes::SPECIALTY); }

void GetSpecialties(W& w, const Req&) { replyAll<Specialty>(w); }

void GetSpecialty(W& w, const Req&, std::int64_t id) { replyWhereId<Specialty>(w, id); }

void CreateSpecialty(W& w, const Req& r) { createFromBody<Specialty>(w, r, writes::CREATE_SPECIALTY); }

void UpdateSpecialty(W& w, const Req& r) { updateFromBody<Specialty>(w, r, writes::UPDATE_SPECIALTY); }

}  // namespace api
