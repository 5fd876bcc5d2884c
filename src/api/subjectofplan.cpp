// The subject-of-plan route: "/api/subjectofplan/". Its ids are only refused
// when negative; there is no upper bound.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjectofplanRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Subjectofplan> ROUTE{.prefix = "/api/subjectofplan/",
                                                        .create = &writes::CREATE_SUBJECTOFPLAN,
                                                        .update = &writes::UPDATE_SUBJECTOFPLAN};
    serveResource(w, r, ROUTE);
}

}  // namespace api
