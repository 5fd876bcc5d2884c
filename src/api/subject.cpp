// The subject route: "/api/subject/". A fetch of a row that does not exist is
// an error here, not the all-zero record; negative ids pass (and find no row).
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjectRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Subject> ROUTE{
        .prefix = "/api/subject/",
        .create = &writes::CREATE_SUBJECT,
        .update = &writes::UPDATE_SUBJECT,
        .id = {.parseFailure = Report::showError, .negativePasses = true},
        .missing = texts::NO_SUBJECT,
        .idOther = Otherwise::refuse,
        .refusal = texts::NOT_GET};
    serveResource(w, r, ROUTE);
}

}  // namespace api
