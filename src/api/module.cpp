// The professional module endpoint: "/api/module/". No id bound; a missing row
// is an error reply; a method that is neither a write nor GET gets the empty reply.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void ModuleApi(W& w, const Req& r) {
    static constexpr ResourceRoute<Professionalmodule> ROUTE{
        .prefix = "/api/module/",
        .create = &writes::CREATE_MODULE,
        .update = &writes::UPDATE_MODULE,
        .id = {.parseFailure = Report::showError, .negativePasses = true},
        .missing = texts::NO_MODULE_ROW,
        .idOther = Otherwise::empty};
    serveResource(w, r, ROUTE);
}

}  // namespace api
