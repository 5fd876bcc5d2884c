// The subject type route: "/api/subjecttype/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjecttypeRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Subjecttype> ROUTE{.prefix = "/api/subjecttype/",
                                                      .create = &writes::CREATE_SUBJECTTYPE,
                                                      .update = &writes::UPDATE_SUBJECTTYPE,
                                                      .id = {.bounded = true}};
    serveResource(w, r, ROUTE);
}

}  // namespace api
