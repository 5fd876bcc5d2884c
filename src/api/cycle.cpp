// The cycle endpoint: "/api/cycle/", shaped like the module endpoint.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void CycleApi(W& w, const Req& r) {
    static constexpr ResourceRoute<Cycle> ROUTE{
        .prefix = "/api/cycle/",
        .create = &writes::CREATE_CYCLE,
        .update = &writes::UPDATE_CYCLE,
        .id = {.parseFailure = Report::showError, .negativePasses = true},
        .missing = texts::NO_MODULE_ROW,
        .idOther = Otherwise::empty};
    serveResource(w, r, ROUTE);
}

}  // namespace api
