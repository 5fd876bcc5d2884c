// The subject type route: "/api/subjecttype/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjecttypeRoute(W& w, const Req& r) {
    static constexpr auto ROUTE =
        checkedShaped<Subjecttype>("/api/subjecttype/", writes::CREATE_SUBJECTTYPE, writes::UPDATE_SUBJECTTYPE);
    serveResource(w, r, ROUTE);
}

}  // namespace api
